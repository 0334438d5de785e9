// Any bytes as ATF data: reading gives a consistent image or an Error, never a
// crash; every level of an accepted image lies inside the data and has its size.
#include "platform/display3D/AtfReader.h"
#include "platform/lang/Error.h"

#include <cstddef>
#include <cstdint>

using platform::display3d::AtfReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const AtfReader::Image image = AtfReader::read(std::span<const uint8_t>(data, size));
        for (const AtfReader::Level& level : image.levels) {
            if (level.bytes.data() < data || level.bytes.data() + level.bytes.size() > data + size ||
                level.bytes.size() != AtfReader::levelSize(image.format, level.width, level.height))
                __builtin_trap();
        }
    } catch (const platform::lang::Error&) {
    }
    return 0;
}
