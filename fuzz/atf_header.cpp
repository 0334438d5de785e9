// Any bytes as the header of ATF data: reading gives sizes a GPU texture can
// have, or an Error, never a crash.
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"
#include "scene/textures/AtfData.h"

#include <cstddef>
#include <cstdint>

using scene::textures::AtfData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<platform::utils::ByteArray>(std::vector<uint8_t>(data, data + size));
    try {
        const AtfData atf(bytes);
        const auto pot = [](int v) { return v > 0 && v <= AtfData::MAX_SIZE && (v & (v - 1)) == 0; };
        if (!pot(atf.width()) || !pot(atf.height()) || atf.numTextures() < 1) __builtin_trap();
    } catch (const platform::lang::Error&) {
    }
    return 0;
}
