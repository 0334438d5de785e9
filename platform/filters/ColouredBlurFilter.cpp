/*
 * Draws an effect made of one colour and a blurred copy of the object's alpha, either around the
 * object or inside it. applyTo() builds the shifted shape in a separate plane, blurs it with
 * BoxBlur, then mixes the colour with the untouched pixels. offset() supplies the shift and
 * hidesObject() tells whether the object itself is left out. spread() gives the margin for the
 * blur alone, without the shift.
 */
#include "platform/filters/ColouredBlurFilter.h"

#include "platform/filters/BoxBlur.h"
#include "platform/filters/FilterValues.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::filters {

ColouredBlurFilter::ColouredBlurFilter(uint32_t color, double alpha, double blurX, double blurY,
                                       double strength, int quality, bool inner, bool knockout)
    : mInner(inner), mKnockout(knockout) {
    setColor(color);
    setAlpha(alpha);
    setBlurX(blurX);
    setBlurY(blurY);
    setStrength(strength);
    setQuality(quality);
}

void ColouredBlurFilter::setAlpha(double v) {
    mAlpha = FilterValues::alpha(v);
}
void ColouredBlurFilter::setBlurX(double v) {
    mBlurX = FilterValues::strength(v);
}
void ColouredBlurFilter::setBlurY(double v) {
    mBlurY = FilterValues::strength(v);
}
void ColouredBlurFilter::setStrength(double v) {
    mStrength = FilterValues::strength(v);
}
void ColouredBlurFilter::setQuality(int v) {
    mQuality = FilterValues::quality(v);
}

void ColouredBlurFilter::applyTo(const FilterImage& image) const {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return;
    double dx = 0, dy = 0;
    offset(dx, dy);
    // The shift is rounded to whole pixels, and a component that is not finite counts as 0.
    const int sx = static_cast<int>(std::lround(std::isfinite(dx) ? dx : 0));
    const int sy = static_cast<int>(std::lround(std::isfinite(dy) ? dy : 0));

    // The shape that casts the effect: the object's alpha for an outer effect,
    // its complement for an inner one (where outside the picture is all outside).
    const float outside = mInner ? 1.0f : 0.0f;
    std::vector<float> plane(static_cast<size_t>(w) * h, outside);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Looks back by the shift: with sx = 3, pixel 10 takes the alpha of pixel 7, so a
            // positive shift moves the effect right and down. Places whose source lies beyond the
            // picture keep the `outside` value.
            const int fx = x - sx, fy = y - sy;
            if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
            const float a = static_cast<float>(image.at(fx, fy) >> 24) / 255.0f;
            plane[static_cast<size_t>(y) * w + x] = mInner ? 1.0f - a : a;
        }
    // `outside` must be the value the plane was filled with, or the blur would draw a false edge
    // along the border of the picture.
    BoxBlur::blurPlane(plane, w, h, mBlurX, mBlurY, mQuality, outside);

    const double r = (mColor >> 16 & 0xFF) / 255.0, g = (mColor >> 8 & 0xFF) / 255.0,
                 b = (mColor & 0xFF) / 255.0;
    const bool hide = hidesObject();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& pixel = image.at(x, y);
            const double oa = (pixel >> 24) / 255.0;
            double o[4] = {oa, (pixel >> 16 & 0xFF) / 255.0, (pixel >> 8 & 0xFF) / 255.0,
                           (pixel & 0xFF) / 255.0};
            // The cap comes before the alpha, so strength can harden the edge but not exceed the
            // effect's own alpha: 0.6 in the plane at strength 2 is cut to 1, and alpha 0.8 makes
            // it 0.8.
            const double ga = std::min(1.0, plane[static_cast<size_t>(y) * w + x] * mStrength) * mAlpha;
            // Channels run alpha, red, green, blue here and in `o` and `out`, with colours
            // multiplied by their alpha, so one formula serves all four. An outer effect lies
            // beneath the object: where oa is 1 nothing of it shows, where oa is 0 all of it does.
            // Knockout keeps just that visible part, while hiding the object alone keeps the
            // effect whole.
            const double gl[4] = {ga, r * ga, g * ga, b * ga};
            double out[4];
            for (int c = 0; c < 4; ++c) {
                if (mInner)
                    // Inside the object only; over it unless knocked out or hidden.
                    out[c] = (mKnockout || hide) ? gl[c] * oa : gl[c] * oa + o[c] * (1 - ga);
                else if (mKnockout)
                    out[c] = gl[c] * (1 - oa);
                else if (hide)
                    out[c] = gl[c];
                else
                    out[c] = o[c] + gl[c] * (1 - oa);
            }
            const auto byte = [](double v, double limit) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, limit) * 255.0));
            };
            // Colours are limited to the alpha before both are rounded the same way, so no colour
            // byte can end up above the alpha byte.
            const double a = std::clamp(out[0], 0.0, 1.0);
            pixel = byte(a, 1) << 24 | byte(out[1], a) << 16 | byte(out[2], a) << 8 | byte(out[3], a);
        }
}

// An inner effect needs no extra room, as its result is multiplied by the object's alpha.
geom::Rectangle ColouredBlurFilter::spread(const geom::Rectangle& r) const {
    geom::Rectangle out = r;
    if (!mInner) out.inflate(blurSpread(mBlurX, mQuality), blurSpread(mBlurY, mQuality));
    return out;
}

} // namespace platform::filters
