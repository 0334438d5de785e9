#pragma once

#include "platform/lang/Value.h"

namespace tween::core {

// How the engine reads numbers out of settings.
class TweenValue {
  public:
    TweenValue() = delete;

    static bool isNumber(const platform::lang::Value& v) {
        return v.isInt() || v.isUInt() || v.type() == platform::lang::ValueType::Number;
    }
    // A relative end value: its text with every "=" removed, read as a number
    // ("+=10" and "10" both give 10, "-=10" gives -10).
    static double relativeAmount(const platform::lang::Value& end);
    // The change from start to an end value: end - start for a number, else relative.
    static double change(double start, const platform::lang::Value& end) {
        return isNumber(end) ? end.asNumber() - start : relativeAmount(end);
    }
    // Rounds half away from zero through a 32-bit integer.
    static double roundAway(double v);
};

} // namespace tween::core
