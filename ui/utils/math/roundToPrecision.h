#pragma once

#include <cmath>
#include <cstdint>

namespace ui::utils::math {

// Half-way values round up (towards positive infinity); no decimal correction is
// made, so 1.005 to two places is 1. A negative precision rounds to tens,
// hundreds and so on.
inline double roundToPrecision(double number, int32_t precision = 0) {
    const double decimalPlaces = std::pow(10.0, precision);
    return std::floor(number * decimalPlaces + 0.5) / decimalPlaces;
}

} // namespace ui::utils::math
