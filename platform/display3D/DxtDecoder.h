#pragma once

#include <cstdint>
#include <span>

namespace platform::display3d {

// Turns DXT1 or DXT5 blocks into RGBA bytes, for GPUs without S3TC support.
class DxtDecoder {
  public:
    // `rgba` receives width x height x 4 bytes, top row first.
    static void decode(std::span<const uint8_t> blocks, bool dxt5, int width, int height, uint8_t* rgba);
};

} // namespace platform::display3d
