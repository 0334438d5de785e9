#pragma once

#include "platform/display3D/GpuTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::display3d {

// Reads ATF texture data for upload.
//
// Header (offsets from the start of the data): "ATF" at 0; byte 6 is 255 for the
// long header, whose descriptor starts at 12, else the descriptor starts at 6.
// Descriptor: format byte (0/1 "bgra", 2/3 "compressed", 4/5 "compressedAlpha"),
// log2 width, log2 height, level count. In the long header a non-zero byte 5
// overrides the count: bit 0 set means one level, else byte 5 >> 1.
//
// Body (this project's own layout), right after the descriptor: for each level,
// largest first, a 32-bit little-endian byte count followed by that many bytes:
// B, G, R, A bytes top row first for "bgra" (straight alpha), DXT1 blocks for
// "compressed", DXT5 blocks for "compressedAlpha" (blocks row by row, 4 x 4
// pixels each). Level k is max(1, width >> k) by max(1, height >> k) pixels.
class AtfReader {
  public:
    struct Level {
        int width = 0;
        int height = 0;
        std::span<const uint8_t> bytes;
    };
    struct Image {
        TextureFormat format = TextureFormat::Bgra;
        int width = 0;
        int height = 0;
        std::vector<Level> levels;
    };

    // Throws lang::Error ("Invalid ATF data: ..." or "Invalid ATF format") for
    // anything that is not a complete, consistent ATF image.
    static Image read(std::span<const uint8_t> data);
    // The byte size of one level's data.
    static size_t levelSize(TextureFormat format, int width, int height);
};

} // namespace platform::display3d
