#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform::geom {

// What a display object's `transform` carries: its matrix within its parent and
// its colour transform. A plain value: reading a display object's transform
// gives a copy, and assigning one applies both parts.
struct Transform {
    Matrix matrix;
    ColorTransform colorTransform;
};

} // namespace platform::geom
