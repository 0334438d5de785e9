/*
 * Declares the geometry types without their definitions, enough for headers that only mention
 * them.
 */
#pragma once

#include <memory>

namespace platform::geom {

struct Point;
struct Rectangle;
struct Matrix;
struct Vector3D;
class Matrix3D;
struct ColorTransform;
class ColorTransformObject;

using ColorTransformObjectPtr = std::shared_ptr<ColorTransformObject>;

} // namespace platform::geom
