/*
 * Blurs planes of floats with repeated box averages. blurImage() splits a picture into four
 * planes, blurPlane() runs the passes over rows and columns, and blurLine() averages one row or
 * column in place. Working in floats between passes means rounding to bytes happens just once,
 * when the picture is put together again.
 */
#include "platform/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace platform::filters {

namespace {
// Rounds to the nearest whole width, so 1.4 becomes 1 and has no effect while 1.5 becomes 2. An
// infinite or NaN blur becomes 0, which the callers skip.
int boxOf(double blur) {
    return std::isfinite(blur) ? static_cast<int>(std::lround(blur)) : 0;
}
} // namespace

// `step` is the distance between neighbours: 1 along a row, the plane's width down a column. `box`
// divides the sum, so it must be above 0; blurPlane() passes only widths above 1. `sums` is
// scratch space reused from line to line.
void BoxBlur::blurLine(float* line, int count, int step, int box, float outside, std::vector<double>& sums) {
    // Prefix sums make every box one subtraction, whatever its width.
    sums.assign(static_cast<size_t>(count) + 1, 0.0);
    for (int i = 0; i < count; ++i)
        sums[i + 1] = sums[i] + line[static_cast<long>(i) * step];
    // An even box cannot be centred: width 4 takes two values before, the value itself and one
    // after; width 5 takes two on either side.
    const int before = box / 2, after = box - 1 - before;
    for (int i = 0; i < count; ++i) {
        const int lo = i - before, hi = i + after;
        // The box is cut to the line, and each place cut off counts as `outside`. With box 4 at i
        // = 0, lo is -2, so two outside values join the sum. Overwriting the line is fine because
        // the sums were taken beforehand.
        const int clo = std::max(lo, 0), chi = std::min(hi, count - 1);
        double sum = sums[chi + 1] - sums[clo];
        sum += static_cast<double>(outside) * ((clo - lo) + (hi - chi));
        line[static_cast<long>(i) * step] = static_cast<float>(sum / box);
    }
}

void BoxBlur::blurPlane(std::vector<float>& plane, int width, int height, double blurX, double blurY,
                        int quality, float outside) {
    const int boxX = boxOf(blurX), boxY = boxOf(blurY);
    std::vector<double> sums;
    for (int pass = 0; pass < quality; ++pass) {
        if (boxX > 1)
            for (int y = 0; y < height; ++y)
                blurLine(plane.data() + static_cast<long>(y) * width, width, 1, boxX, outside, sums);
        if (boxY > 1)
            for (int x = 0; x < width; ++x)
                blurLine(plane.data() + x, height, width, boxY, outside, sums);
    }
}

void BoxBlur::blurImage(const FilterImage& image, double blurX, double blurY, int quality) {
    if ((boxOf(blurX) <= 1 && boxOf(blurY) <= 1) || quality <= 0) return;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    std::vector<float> planes[4];
    for (auto& p : planes)
        p.resize(n);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c)
                planes[c][static_cast<size_t>(y) * image.width + x] =
                    static_cast<float>(image.at(x, y) >> (24 - 8 * c) & 0xFF);
    // Plane 0 is alpha, then red, green and blue. With `outside` left at 0, the edges fade into
    // transparency.
    for (auto& p : planes)
        blurPlane(p, image.width, image.height, blurX, blurY, quality);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t i = static_cast<size_t>(y) * image.width + x;
            const auto channel = [&](int c, long limit) {
                return static_cast<uint32_t>(std::clamp(std::lround(planes[c][i]), 0L, limit));
            };
            const uint32_t a = channel(0, 255);
            // Premultiplied: no colour may exceed the alpha after rounding.
            image.at(x, y) = a << 24 | channel(1, a) << 16 | channel(2, a) << 8 | channel(3, a);
        }
}

} // namespace platform::filters
