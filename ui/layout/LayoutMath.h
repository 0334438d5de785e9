#pragma once

#include "platform/lang/Value.h"

#include <cmath>
#include <cstdint>

namespace ui::layout {

// The runtime's integer conversion: truncation toward zero, 0 for NaN and the
// infinities, and wrapping modulo 2^32 outside the 32-bit range.
inline int32_t toInt32(double value) {
    return platform::lang::Value(value).toInt32();
}

// The layouts' "nearest integer": halves go upward, also below zero.
inline double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// lo is tested first, so it wins when the bounds cross.
inline double clampLoFirst(double value, double lo, double hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

} // namespace ui::layout
