#pragma once

#include "platform/lang/Value.h"

#include <cmath>
#include <string_view>

namespace tween::plugins {

// What the filter plugins read of their settings to build the filter they add.
struct FilterSettings {
    // The settings' quality as a 32-bit integer; 2 when that is 0.
    static int quality(const platform::lang::Value& settings) {
        int q = settings.get("quality").toInt32();
        return q == 0 ? 2 : q;
    }
    // The settings' strength; 1 when that is 0 or not a number.
    static double strength(const platform::lang::Value& settings) {
        double s = settings.get("strength").toNumber();
        return (s == 0 || std::isnan(s)) ? 1 : s;
    }
    static bool flag(const platform::lang::Value& settings, std::string_view key) {
        return settings.get(key).toBoolean();
    }
};

} // namespace tween::plugins
