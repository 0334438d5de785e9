#pragma once

#include <cstdint>

namespace util::images {

// What the JPEG encoder reads of a bitmap: its size and its pixels as 0xAARRGGBB.
// A bitmap class offers itself to the encoder through this interface.
class PixelSource {
  public:
    virtual ~PixelSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Called only for positions inside the bitmap.
    virtual uint32_t getPixel32(int x, int y) const = 0;
};

} // namespace util::images
