/*
 * Takes the length of (c, d), so rotation has no effect and the result is never negative.
 */
#pragma once

#include "platform/geom/Matrix.h"

#include <cmath>

namespace ui::utils::geom {

inline double matrixToScaleY(const platform::geom::Matrix& matrix) {
    return std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
}

} // namespace ui::utils::geom
