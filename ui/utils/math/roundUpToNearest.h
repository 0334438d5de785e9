/*
 * Rounds up to a multiple of `nearest`, cleaning the quotient first so that (0.1 + 0.2) / 0.1,
 * slightly above 3, does not become four steps.
 */
#pragma once

#include "ui/utils/math/roundToPrecision.h"

#include <cmath>

namespace ui::utils::math {

inline double roundUpToNearest(double number, double nearest = 1) {
    if (nearest == 0) return number;
    return std::ceil(roundToPrecision(number / nearest, 10)) * nearest;
}

} // namespace ui::utils::math
