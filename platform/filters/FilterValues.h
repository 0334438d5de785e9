#pragma once

#include <algorithm>
#include <cmath>

namespace platform::filters {

// The ranges the runtime keeps filter settings in.
struct FilterValues {
    static double strength(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0); }
    static double alpha(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
    static int quality(int v) { return std::clamp(v, 0, 15); }
};

} // namespace platform::filters
