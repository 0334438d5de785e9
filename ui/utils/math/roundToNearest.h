#pragma once

#include "ui/utils/math/roundToPrecision.h"

#include <cmath>

namespace ui::utils::math {

// The quotient is first rounded to ten places, so that floating-point noise
// (0.3 / 0.1 is 2.9999999999999996) does not decide the step.
inline double roundToNearest(double number, double nearest = 1) {
    if (nearest == 0) return number;
    const double steps = std::floor(roundToPrecision(number / nearest, 10) + 0.5);
    return roundToPrecision(steps * nearest, 10);
}

} // namespace ui::utils::math
