#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Matrix3D.h"
#include "platform/geom/Point.h"

namespace scene::utils {

// 2D matrix helpers beyond the platform Matrix. "prepend" operations apply their
// transformation before the matrix's own (the platform's apply theirs after).
// Formulas keep a fixed evaluation order.
class MatrixUtil {
  public:
    MatrixUtil() = delete;

    // Columns (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0), (tx, ty, 0, 1).
    static platform::geom::Matrix3D& convertTo3D(const platform::geom::Matrix& matrix,
                                                 platform::geom::Matrix3D& resultMatrix);
    static platform::geom::Matrix3D convertTo3D(const platform::geom::Matrix& matrix);

    static platform::geom::Point& transformCoords(const platform::geom::Matrix& matrix, double x, double y,
                                                  platform::geom::Point& resultPoint);
    static platform::geom::Point transformCoords(const platform::geom::Matrix& matrix, double x, double y);

    // Appends a skew: the same as concatenating (cosY, sinY, -sinX, cosX, 0, 0).
    static void skew(platform::geom::Matrix& matrix, double skewX, double skewY);

    static void prependMatrix(platform::geom::Matrix& base, const platform::geom::Matrix& prep);
    static void prependTranslation(platform::geom::Matrix& matrix, double tx, double ty);
    static void prependScale(platform::geom::Matrix& matrix, double sx, double sy);
    static void prependRotation(platform::geom::Matrix& matrix, double angle);
    static void prependSkew(platform::geom::Matrix& matrix, double skewX, double skewY);
};

} // namespace scene::utils
