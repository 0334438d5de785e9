/*
 * Converts colours between fractional components and packed integers with eight bits per channel.
 */
#include "scene/extensions/ColorArgb.h"

namespace scene::extensions {

namespace {

// Clamped to 0..1 and truncated to a byte; NaN comes out as 0.
uint32_t toByte(double component) {
    // The test is negated because comparisons with NaN are false: component <= 0 would let NaN
    // through to the cast, where it is undefined.
    if (!(component > 0)) return 0;
    if (component > 1) component = 1;
    // The fraction is dropped, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<uint32_t>(component * 255);
}

} // namespace

ColorArgb ColorArgb::createFromRgb(uint32_t color) {
    ColorArgb argb;
    argb.fromRgb(color);
    return argb;
}

ColorArgb ColorArgb::createFromArgb(uint32_t color) {
    ColorArgb argb;
    argb.fromArgb(color);
    return argb;
}

uint32_t ColorArgb::toRgb() const {
    return toByte(red) << 16 | toByte(green) << 8 | toByte(blue);
}

uint32_t ColorArgb::toArgb() const {
    return toByte(alpha) << 24 | toRgb();
}

void ColorArgb::fromRgb(uint32_t color) {
    red = ((color >> 16) & 0xFF) / 255.0;
    green = ((color >> 8) & 0xFF) / 255.0;
    blue = (color & 0xFF) / 255.0;
}

void ColorArgb::fromArgb(uint32_t color) {
    // fromRgb masks each channel, so the alpha bits cannot leak into red.
    fromRgb(color);
    alpha = (color >> 24) / 255.0;
}

void ColorArgb::copyFrom(const ColorArgb& argb) {
    red = argb.red;
    green = argb.green;
    blue = argb.blue;
    alpha = argb.alpha;
}

} // namespace scene::extensions
