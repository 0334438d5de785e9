#pragma once

namespace platform::geom {

struct Point;
struct Rectangle;
struct Matrix;
struct Vector3D;
class Matrix3D;
struct ColorTransform;

} // namespace platform::geom
