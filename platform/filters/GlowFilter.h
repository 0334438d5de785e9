#pragma once

#include "platform/filters/ColouredBlurFilter.h"

namespace platform::filters {

// The runtime's glow: a blurred halo of one colour around (or inside) the object.
class GlowFilter : public ColouredBlurFilter {
  public:
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
        : ColouredBlurFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    BitmapFilterPtr clone() const override { return std::make_shared<GlowFilter>(*this); }
    geom::Rectangle generateRect(const geom::Rectangle& source) const override { return spread(source); }
};

} // namespace platform::filters
