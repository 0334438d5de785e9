#pragma once

#include <cstdint>
#include <vector>

namespace platform::display3d {

// Turns RGBA pixels into DXT1 or DXT5 blocks, the inverse of DxtDecoder: blocks
// of 4 x 4 pixels, row by row; edge blocks of sides that are not multiples of 4
// repeat their last row and column.
class DxtEncoder {
  public:
    // `rgba`: width x height x 4 bytes, straight alpha, top row first. DXT1 blocks
    // are always opaque (alpha is dropped); DXT5 keeps alpha in 8 steps a block.
    static std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, bool dxt5);
};

} // namespace platform::display3d
