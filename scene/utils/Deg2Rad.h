#pragma once

#include <numbers>

namespace scene::utils {

// Divided first and multiplied after, so 180 gives exactly pi.
inline double deg2rad(double deg) {
    return deg / 180.0 * std::numbers::pi;
}

} // namespace scene::utils
