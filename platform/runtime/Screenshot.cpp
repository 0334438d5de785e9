#include "platform/runtime/Screenshot.h"

#include <algorithm>
#include <cstring>

#include "platform/display/ImageCodec.h"
#include "platform/display3D/GlBackend.h"

#include <fstream>

namespace platform::runtime {

Screenshot Screenshot::capture(int width, int height) {
    Screenshot s;
    s.mWidth = std::max(width, 0);
    s.mHeight = std::max(height, 0);
    s.mPixels.assign(static_cast<size_t>(s.mWidth) * s.mHeight * 4, 0);
    if (s.mPixels.empty()) return s;
    display3d::GlBackend::readWindow(s.mWidth, s.mHeight, s.mPixels.data());
    // GL counts rows from the bottom.
    size_t stride = static_cast<size_t>(s.mWidth) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < s.mHeight / 2; ++y) {
        uint8_t* a = s.mPixels.data() + y * stride;
        uint8_t* b = s.mPixels.data() + (s.mHeight - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return s;
}

uint32_t Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    const uint8_t* p = mPixels.data() + (static_cast<size_t>(y) * mWidth + x) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

bool Screenshot::writePng(const std::string& path) const {
    if (mPixels.empty()) return false;
    // The window is opaque whatever alpha the drawing left behind.
    std::vector<uint8_t> opaque = mPixels;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    std::vector<uint8_t> png = display::ImageCodec::encodePngRgba(opaque.data(), mWidth, mHeight, mWidth * 4);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

} // namespace platform::runtime
