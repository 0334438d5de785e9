#pragma once

#include "util/images/PixelSource.h"

#include "platform/display/Forward.h"

namespace util::images {

// A runtime bitmap seen by the encoder. It reads the bitmap's own words, so the
// bitmap must outlive the adapter and keep its size meanwhile; a disposed
// bitmap is refused at construction with the bitmap's own error.
class BitmapDataPixels : public PixelSource {
  public:
    explicit BitmapDataPixels(const platform::display::BitmapData& bitmap);
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    uint32_t getPixel32(int x, int y) const override { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

  private:
    const uint32_t* mPixels;
    int mWidth;
    int mHeight;
};

} // namespace util::images
