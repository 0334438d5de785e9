#pragma once

#include "platform/geom/Matrix.h"

#include <cmath>

namespace ui::utils::geom {

// The one-argument arc tangent: the result lies within a quarter turn either way,
// which is all the callers (text fields placed over controls) ever meet.
inline double matrixToRotation(const platform::geom::Matrix& matrix) {
    return -std::atan(matrix.c / matrix.d);
}

} // namespace ui::utils::geom
