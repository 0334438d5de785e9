/*
 * Builds and reworks pictures held as one byte vector with four bytes a pixel. Cropping, turning
 * and pasting copy raw bytes through pixel(), alpha included and without blending. An alpha of 0
 * is what marks a pixel as undrawn, both for the bounding box and for the colour spreading.
 */
#include "tools/support/RgbaImage.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tools::support {

// Negative sizes become 0. The product is worked out in size_t, so a large picture does not
// overflow int.
RgbaImage::RgbaImage(int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mPixels(static_cast<size_t>(mWidth) * mHeight * 4, 0) {}

uint32_t RgbaImage::argb(int x, int y) const {
    const uint8_t* p = pixel(x, y);
    // The cast comes before the shift because an alpha of 0x80 or more moved 24 bits would not fit
    // a signed int.
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

RgbaImage::Box RgbaImage::opaqueBounds() const {
    // The box starts inside out, so the first drawn pixel sets all four sides; right still at -1
    // means that none was found.
    int left = mWidth, top = mHeight, right = -1, bottom = -1;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (pixel(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0, 1, 1};
    return {left, top, right - left + 1, bottom - top + 1};
}

RgbaImage RgbaImage::crop(const Box& box) const {
    // The box must lie inside the picture. Builds with NDEBUG drop this check, and memcpy would
    // then read outside the pixels.
    assert(box.x >= 0 && box.y >= 0 && box.x + box.width <= mWidth && box.y + box.height <= mHeight);
    RgbaImage out(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        std::memcpy(out.pixel(0, y), pixel(box.x, box.y + y), static_cast<size_t>(box.width) * 4);
    return out;
}

// Pixel (x, y) moves to (height - 1 - y, x). In a 3 x 2 picture, (0, 0) goes to (1, 0) of the 2 x
// 3 result.
RgbaImage RgbaImage::rotatedClockwise() const {
    RgbaImage out(mHeight, mWidth);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            std::memcpy(out.pixel(mHeight - 1 - y, x), pixel(x, y), 4);
    return out;
}

void RgbaImage::blit(const RgbaImage& source, int x, int y) {
    assert(x >= 0 && y >= 0 && x + source.mWidth <= mWidth && y + source.mHeight <= mHeight);
    for (int row = 0; row < source.mHeight; ++row)
        std::memcpy(pixel(x, y + row), source.pixel(0, row), static_cast<size_t>(source.mWidth) * 4);
}

void RgbaImage::bleedColours(int reach) {
    // 0: transparent and uncoloured; 1: has a colour (drawn, or coloured in an
    // earlier round). Each round colours the uncoloured pixels that touch
    // coloured ones, so colour spreads one pixel a round.
    std::vector<uint8_t> coloured(static_cast<size_t>(mWidth) * mHeight);
    for (size_t i = 0; i < coloured.size(); ++i)
        coloured[i] = mPixels[i * 4 + 3] != 0;
    // Pixels coloured in this round are marked only after the scan; marking them at once would let
    // colour run along the scan direction, further than one pixel a round.
    std::vector<size_t> next;
    for (int round = 0; round < reach; ++round) {
        next.clear();
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * mWidth + x;
                if (coloured[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight)
                            continue;
                        if (!coloured[static_cast<size_t>(ny) * mWidth + nx]) continue;
                        const uint8_t* p = pixel(nx, ny);
                        r += p[0], g += p[1], b += p[2], ++n;
                    }
                if (n == 0) continue;
                uint8_t* p = pixel(x, y);
                // The average rounds down. Alpha is left at 0, so the pixel stays invisible and
                // opaqueBounds() does not change.
                p[0] = static_cast<uint8_t>(r / n);
                p[1] = static_cast<uint8_t>(g / n);
                p[2] = static_cast<uint8_t>(b / n);
                next.push_back(i);
            }
        // Nothing left to colour, or no drawn pixel to start from: further rounds would find the
        // same.
        if (next.empty()) break;
        for (size_t i : next)
            coloured[i] = 1;
    }
}

} // namespace tools::support
