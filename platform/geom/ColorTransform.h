#pragma once

#include <cstdint>
#include <string>

namespace platform::geom {

// The runtime's colour transform, a plain value: each channel becomes
// channel × multiplier + offset.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am), redOffset(ro),
          greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // The three colour offsets as 0xRRGGBB.
    uint32_t color() const;
    // Zeroes the colour multipliers and sets the colour offsets from c; alpha is left alone.
    void setColor(uint32_t c);
    // Applies `second` after this transform: per channel, offset += multiplier ×
    // second's offset, then multiplier ×= second's multiplier.
    void concat(const ColorTransform& second);
    bool operator==(const ColorTransform&) const = default;

    // "(redMultiplier=1, greenMultiplier=1, ..., alphaOffset=0)"
    std::string toString() const;
};

} // namespace platform::geom
