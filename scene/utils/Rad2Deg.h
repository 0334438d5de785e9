#pragma once

#include <numbers>

namespace scene::utils {

// Divided first and multiplied after, so pi gives exactly 180.
inline double rad2deg(double rad) {
    return rad / std::numbers::pi * 180.0;
}

} // namespace scene::utils
