#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::runtime {

// A picture of the window's default framebuffer: RGBA rows from the top.
class Screenshot {
  public:
    // Reads the default framebuffer of the current GL context. Call it before the
    // swap: afterwards the back buffer's content is undefined.
    static Screenshot capture(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    // 0xAARRGGBB at (x, y), counted from the top-left.
    uint32_t pixel(int x, int y) const;

    // Writes an opaque PNG in one step: the old file at `path` stays whole until the
    // new one is complete. Returns why it could not be written; empty when written.
    std::string writePng(const std::string& path) const;

  private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

} // namespace platform::runtime
