#pragma once

#include "platform/display3D/GpuTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::display3d {

// Writes ATF texture data in the layout AtfReader reads (see there): the short
// header, then each level as a 32-bit little-endian byte count and its bytes.
// The asset tools make every atlas page with it.
class AtfWriter {
  public:
    // ATF data of an RGBA picture (straight alpha, top row first) whose sides are
    // powers of two. With `mipmaps`, every level down to 1 x 1 follows the
    // picture, each the alpha-weighted average of 2 x 2 pixels of the one above.
    // "bgra" keeps the pixels exactly; "compressed" (DXT1) drops alpha;
    // "compressedAlpha" (DXT5) keeps it coarsely. Throws lang::ArgumentError for
    // sides that are not powers of two (or above 2^14) and for the packed format.
    static std::vector<uint8_t> encode(std::span<const uint8_t> rgba, int width, int height,
                                       TextureFormat format, bool mipmaps);

    // ATF data of levels already in the body layout of `format`, largest first.
    static std::vector<uint8_t> assemble(TextureFormat format, int width, int height,
                                         const std::vector<std::vector<uint8_t>>& levels);

    // The next smaller mipmap level of an RGBA picture: half the size (at least 1)
    // each way. Colour is averaged by alpha, so invisible pixels do not tint it.
    static std::vector<uint8_t> halve(std::span<const uint8_t> rgba, int width, int height);
};

} // namespace platform::display3d
