#pragma once

#include "platform/lang/Value.h"

namespace tween::motionPaths {

// How paths and followers wrap progress values into 0..1.
struct PathWrap {
    static double whole(double v) { return platform::lang::Value(v).toInt32(); }
    // Above 1: the fraction, or 1 for a whole number of laps; below 0: one lap up
    // from the fraction; 0..1 (and NaN) as it is.
    static double lap(double v) {
        if (v > 1) {
            double p = v - whole(v);
            return p == 0 ? 1 : p;
        }
        return v < 0 ? v - (whole(v) - 1) : v;
    }
};

} // namespace tween::motionPaths
