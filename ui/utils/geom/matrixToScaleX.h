/*
 * Takes the length of (a, b), so 3 and 4 give 5; the sign of a mirrored axis is lost.
 */
#pragma once

#include "platform/geom/Matrix.h"

#include <cmath>

namespace ui::utils::geom {

inline double matrixToScaleX(const platform::geom::Matrix& matrix) {
    return std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
}

} // namespace ui::utils::geom
