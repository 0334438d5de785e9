/*
 * Affine 2D matrix arithmetic in which a point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
 * The prepend functions and skew change the caller's matrix in place, while the conversion and
 * point functions leave it alone and fill a result object. Overloads without a result parameter
 * make a local one, pass it to the filling overload and return it by value.
 */
#include "scene/utils/MatrixUtil.h"

#include <array>
#include <cmath>

namespace scene::utils {

using platform::geom::Matrix;
using platform::geom::Matrix3D;
using platform::geom::Point;

Matrix3D& MatrixUtil::convertTo3D(const Matrix& matrix, Matrix3D& resultMatrix) {
    // Built on the stack each call; nothing outlives the call.
    std::array<double, 16> raw{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Raw data runs column by column, so column n starts at index 4 * n; the untouched entries
    // keep the identity, and z passes through.
    raw[0] = matrix.a;
    raw[1] = matrix.b;
    raw[4] = matrix.c;
    raw[5] = matrix.d;
    raw[12] = matrix.tx;
    raw[13] = matrix.ty;
    resultMatrix.copyRawDataFrom(raw);
    return resultMatrix;
}

Matrix3D MatrixUtil::convertTo3D(const Matrix& matrix) {
    Matrix3D result;
    convertTo3D(matrix, result);
    return result;
}

Point& MatrixUtil::transformCoords(const Matrix& matrix, double x, double y, Point& resultPoint) {
    resultPoint.x = matrix.a * x + matrix.c * y + matrix.tx;
    resultPoint.y = matrix.d * y + matrix.b * x + matrix.ty;
    return resultPoint;
}

Point MatrixUtil::transformCoords(const Matrix& matrix, double x, double y) {
    Point result;
    return transformCoords(matrix, x, y, result);
}

void MatrixUtil::skew(Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX);
    const double cosX = std::cos(skewX);
    const double sinY = std::sin(skewY);
    const double cosY = std::cos(skewY);
    const Matrix m = matrix;
    // The translation is skewed along with the axes, because the skew acts after the whole matrix.
    matrix.setTo(m.a * cosY - m.b * sinX, m.a * sinY + m.b * cosX, m.c * cosY - m.d * sinX,
                 m.c * sinY + m.d * cosX, m.tx * cosY - m.ty * sinX, m.tx * sinY + m.ty * cosX);
}

void MatrixUtil::prependMatrix(Matrix& base, const Matrix& prep) {
    const Matrix m = base;
    base.setTo(m.a * prep.a + m.c * prep.b, m.b * prep.a + m.d * prep.b, m.a * prep.c + m.c * prep.d,
               m.b * prep.c + m.d * prep.d, m.tx + m.a * prep.tx + m.c * prep.ty,
               m.ty + m.b * prep.tx + m.d * prep.ty);
}

void MatrixUtil::prependTranslation(Matrix& matrix, double tx, double ty) {
    // The offset goes through the linear part first: with a = 2, c = 0 and tx = 10, prepending 3
    // gives 16.
    matrix.tx = matrix.tx + (matrix.a * tx + matrix.c * ty);
    matrix.ty = matrix.ty + (matrix.b * tx + matrix.d * ty);
}

void MatrixUtil::prependScale(Matrix& matrix, double sx, double sy) {
    matrix.a = matrix.a * sx;
    matrix.b = matrix.b * sx;
    matrix.c = matrix.c * sy;
    matrix.d = matrix.d * sy;
}

void MatrixUtil::prependRotation(Matrix& matrix, double angle) {
    const double sn = std::sin(angle);
    const double cs = std::cos(angle);
    // The copy is needed: c and d are computed from the a and b just overwritten.
    const Matrix m = matrix;
    matrix.a = m.a * cs + m.c * sn;
    matrix.b = m.b * cs + m.d * sn;
    matrix.c = m.c * cs - m.a * sn;
    matrix.d = m.d * cs - m.b * sn;
}

void MatrixUtil::prependSkew(Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX);
    const double cosX = std::cos(skewX);
    const double sinY = std::sin(skewY);
    const double cosY = std::cos(skewY);
    const Matrix m = matrix;
    // Equal angles give the same result as prependRotation; tx and ty stay, as the local origin
    // does not move.
    matrix.a = m.a * cosY + m.c * sinY;
    matrix.b = m.b * cosY + m.d * sinY;
    matrix.c = m.c * cosX - m.a * sinX;
    matrix.d = m.d * cosX - m.b * sinX;
}

} // namespace scene::utils
