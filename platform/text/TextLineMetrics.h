#pragma once

#include "platform/lang/NativeObject.h"

namespace platform::text {

// The runtime's measures of one line of a text field, in pixels. `x` is where
// the line's text starts in the field (gutter included); `height` is ascent +
// descent + leading.
class TextLineMetrics : public lang::NativeObject {
  public:
    TextLineMetrics(double x_ = 0, double width_ = 0, double height_ = 0, double ascent_ = 0,
                    double descent_ = 0, double leading_ = 0)
        : x(x_), width(width_), height(height_), ascent(ascent_), descent(descent_), leading(leading_) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double x;
    double width;
    double height;
    double ascent;
    double descent;
    double leading;
};

} // namespace platform::text
