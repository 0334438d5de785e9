#pragma once

#include "platform/lang/Error.h"

namespace ui::utils::math {

// A NaN value passes through unchanged; equal bounds give that bound.
inline double clamp(double value, double minimum, double maximum) {
    if (minimum > maximum) throw platform::lang::ArgumentError("minimum should be smaller than maximum.");
    if (value < minimum) return minimum;
    return maximum < value ? maximum : value;
}

} // namespace ui::utils::math
