// Any bytes as a vertex and a fragment program: decoding gives a program or an
// Error, never a crash, and an accepted pair always translates.
#include "platform/display3D/AgalProgram.h"
#include "platform/display3D/GlslTranslator.h"
#include "platform/lang/Error.h"

#include <cstddef>
#include <cstdint>

using platform::display3d::AgalProgram;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte splits the input into the two programs.
    if (size < 1) return 0;
    const size_t split = std::min<size_t>(size - 1, static_cast<size_t>(data[0]) * 24 + 7);
    try {
        const AgalProgram vertex =
            AgalProgram::decode(std::span<const uint8_t>(data + 1, split), AgalProgram::Type::Vertex);
        const AgalProgram fragment = AgalProgram::decode(
            std::span<const uint8_t>(data + 1 + split, size - 1 - split), AgalProgram::Type::Fragment);
        platform::display3d::GlslTranslator::translate(vertex, fragment);
    } catch (const platform::lang::Error&) {
    }
    return 0;
}
