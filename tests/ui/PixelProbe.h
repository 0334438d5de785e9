#pragma once

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui_test {

// The colour of a screenshot's pixel, alpha dropped.
inline uint32_t rgb(const platform::display::BitmapData& shot, double x, double y) {
    return shot.getPixel32(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

// How far apart two colours are for the eye: the ratio of their relative
// luminances (each plus 0.05), from 1 (the same) to 21 (black on white).
// Text wants 4.5 to be read with ease.
inline double contrastRatio(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t colour) {
        auto channel = [](uint32_t value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
               0.0722 * channel(colour & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The largest difference of one channel between two colours.
inline int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// The lines of text within a rectangle of a screenshot: runs of rows that
// hold pixels far from `ground`, each with the columns its ink spans.
struct InkLine {
    int top = 0, bottom = 0, left = 0, right = 0;
    double centre() const { return (left + right) / 2.0; }
};
inline std::vector<InkLine> inkLines(const platform::display::BitmapData& shot, int x0, int y0, int x1,
                                     int y1, uint32_t ground, int threshold = 96) {
    std::vector<InkLine> lines;
    bool open = false;
    for (int y = y0; y < y1; ++y) {
        int left = x1, right = -1;
        for (int x = x0; x < x1; ++x)
            if (channelDistance(rgb(shot, x, y), ground) > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            open = false;
            continue;
        }
        if (!open) lines.push_back({y, y, left, right});
        open = true;
        InkLine& line = lines.back();
        line.bottom = y;
        line.left = std::min(line.left, left);
        line.right = std::max(line.right, right);
    }
    return lines;
}

} // namespace ui_test
