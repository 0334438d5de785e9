/*
 * Rounds down to a multiple of `nearest`, cleaning the quotient first so that 0.3 in steps of 0.1
 * counts three steps, not two.
 */
#pragma once

#include "ui/utils/math/roundToPrecision.h"

#include <cmath>

namespace ui::utils::math {

inline double roundDownToNearest(double number, double nearest = 1) {
    if (nearest == 0) return number;
    return std::floor(roundToPrecision(number / nearest, 10)) * nearest;
}

} // namespace ui::utils::math
