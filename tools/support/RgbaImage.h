#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::support {

// A picture as the asset tools handle it: 8-bit R, G, B, A a pixel with straight
// (not premultiplied) alpha, rows from the top, no padding between rows.
class RgbaImage {
  public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };

    RgbaImage() = default;
    RgbaImage(int width, int height); // fully transparent black

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth == 0 || mHeight == 0; }
    uint8_t* pixel(int x, int y) { return mPixels.data() + (static_cast<size_t>(y) * mWidth + x) * 4; }
    const uint8_t* pixel(int x, int y) const {
        return mPixels.data() + (static_cast<size_t>(y) * mWidth + x) * 4;
    }
    // 0xAARRGGBB, for tests and diagnostics.
    uint32_t argb(int x, int y) const;
    std::vector<uint8_t>& bytes() { return mPixels; }
    const std::vector<uint8_t>& bytes() const { return mPixels; }

    // The smallest box holding every pixel whose alpha is not 0; a 1 x 1 box at
    // the origin for a picture with none, so every picture keeps one pixel.
    Box opaqueBounds() const;
    RgbaImage crop(const Box& box) const;
    // Turned 90 degrees clockwise: the top-left pixel ends at the top right.
    RgbaImage rotatedClockwise() const;
    // Copies `source` with its top-left corner at (x, y); it must fit.
    void blit(const RgbaImage& source, int x, int y);
    // Gives fully transparent pixels the average colour of their coloured
    // neighbours, up to `reach` pixels out from the drawing. Filtering samples
    // those colours at the edges of a drawing; left black, they would draw a dark
    // fringe around every shape.
    void bleedColours(int reach);

    bool operator==(const RgbaImage&) const = default;

  private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

} // namespace tools::support
