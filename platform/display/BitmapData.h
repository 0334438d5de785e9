#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::display {

// The runtime's CPU image: 32-bit pixels, top row first. Pixels are stored as
// premultiplied 0xAARRGGBB words (the layout Cairo draws into and the GPU takes),
// while getPixel32/setPixel32 speak straight (unpremultiplied) colour as the
// runtime's interface does. An opaque bitmap keeps alpha at 0xFF.
//
// FIXME: only what the GPU layer and its tests need so far; drawing (draw,
// copyPixels, setPixels, ...) comes with the classic display list.
class BitmapData : public lang::NativeObject {
  public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool transparent() const { return mTransparent; }
    geom::Rectangle rect() const { return {0, 0, static_cast<double>(mWidth), static_cast<double>(mHeight)}; }

    // Straight ARGB; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const geom::Rectangle& rect, uint32_t argb);
    // Frees the pixels; the bitmap is then 0 x 0.
    void dispose();

    // Premultiplied 0xAARRGGBB, width() words a row.
    std::span<uint32_t> pixels() { return mPixels; }
    std::span<const uint32_t> pixels() const { return mPixels; }

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t argb);

  private:
    int mWidth;
    int mHeight;
    bool mTransparent;
    std::vector<uint32_t> mPixels;
};

} // namespace platform::display
