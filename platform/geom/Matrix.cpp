/*
 * Does the arithmetic of the 2D affine matrix. Rotation is built on concat, while scaling writes
 * the same kind of product out directly. Bounds are found by sending each corner through
 * transformPoint.
 */
#include "platform/geom/Matrix.h"

#include "platform/lang/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

using lang::NumberFormat;

void Matrix::setTo(double ma, double mb, double mc, double md, double mtx, double mty) {
    a = ma;
    b = mb;
    c = mc;
    d = md;
    tx = mtx;
    ty = mty;
}

bool Matrix::equals(const Matrix& m) const {
    return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
}

void Matrix::concat(const Matrix& m) {
    // All six results are computed before any is stored, because they share the old entries; this
    // also allows m to be this matrix.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = d * m.d + c * m.b;
    double ntx = tx * m.a + m.tx + ty * m.c;
    double nty = ty * m.d + m.ty + tx * m.b;
    setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
    if (b == 0 && c == 0) {
        a = 1 / a;
        d = 1 / d;
        // a and d are already inverted here. With a = 2 and tx = 10, a becomes 0.5 and tx becomes
        // -5.
        tx = -a * tx;
        ty = -d * ty;
        return;
    }
    double det = a * d - b * c;
    if (det == 0) {
        identity();
        return;
    }
    double ia = d / det;
    double ib = -b / det;
    double ic = -c / det;
    double id = a / det;
    // The new translation is the old one sent through the inverted linear part and negated.
    setTo(ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty));
}

void Matrix::rotate(double angle) {
    double cs = std::cos(angle);
    double sn = std::sin(angle);
    // The angle is in radians; a quarter turn takes (1, 0) to (0, 1), up to rounding.
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::scale(double sx, double sy) {
    // The translation is scaled too, because scaling comes after the matrix's own mapping.
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    // Starting from opposite infinities lets the first corner set all four limits.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Point corner : {r.topLeft(), Point(r.right(), r.y), r.bottomRight(), Point(r.x, r.bottom())}) {
        Point p = transformPoint(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Point Matrix::deltaTransformPoint(const Point& p) const {
    // Leaving out tx and ty suits directions and distances, which do not depend on position.
    return {a * p.x + c * p.y, b * p.x + d * p.y};
}

std::string Matrix::toString() const {
    auto n = [](double v) { return NumberFormat::toString(v); };
    return "(a=" + n(a) + ", b=" + n(b) + ", c=" + n(c) + ", d=" + n(d) + ", tx=" + n(tx) + ", ty=" + n(ty) +
           ")";
}

} // namespace platform::geom
