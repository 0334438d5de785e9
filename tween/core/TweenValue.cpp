/*
 * Converts setting values to plain numbers.
 */
#include "tween/core/TweenValue.h"

#include <algorithm>
#include <string>

namespace tween::core {

double TweenValue::relativeAmount(const platform::lang::Value& end) {
    std::string text = end.toString();
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return platform::lang::Value(text).toNumber();
}

double TweenValue::roundAway(double v) {
    // 2.5 becomes 3.0 and -2.5 becomes -3.0 before conversion; zero becomes -0.5, which truncates
    // to 0.
    return v > 0 ? platform::lang::Value(v + 0.5).toInt32() : platform::lang::Value(v - 0.5).toInt32();
}

} // namespace tween::core
