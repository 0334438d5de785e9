#pragma once

#include <cstdint>

namespace platform::filters {

// The picture a filter works on in place: premultiplied ARGB words
// (0xAARRGGBB, Cairo's image layout), rows of `stride` words from the top.
// It views memory it does not own.
struct FilterImage {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    uint32_t& at(int x, int y) const { return pixels[static_cast<long>(y) * stride + x]; }
};

} // namespace platform::filters
