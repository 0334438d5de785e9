#pragma once

#include <cstdint>

namespace scene::extensions {

// A colour of four fractional components, nominally 0 to 1; nothing clamps
// them when they are stored, only the conversions to packed integers do.
class ColorArgb {
  public:
    explicit ColorArgb(double red = 0, double green = 0, double blue = 0, double alpha = 0)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    // New colours from 0xRRGGBB (alpha 0) and 0xAARRGGBB.
    static ColorArgb createFromRgb(uint32_t color);
    static ColorArgb createFromArgb(uint32_t color);

    // Components clamped to 0..1 (NaN gives 0) and scaled to bytes.
    uint32_t toRgb() const;
    uint32_t toArgb() const;
    // Set the components in place; fromRgb keeps alpha.
    void fromRgb(uint32_t color);
    void fromArgb(uint32_t color);
    void copyFrom(const ColorArgb& argb);

    double red;
    double green;
    double blue;
    double alpha;
};

} // namespace scene::extensions
