#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <string>

namespace platform::geom {

// The runtime's 2D affine matrix, a plain value. It maps (x, y) to
// (a·x + c·y + tx, b·x + d·y + ty). concat, scale, rotate and translate apply
// their transformation after the matrix's own. The evaluation order of every
// formula is fixed: results must agree to the last bit on every machine.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix() = default;
    Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    void identity() { *this = Matrix(); }
    void setTo(double ma, double mb, double mc, double md, double mtx, double mty);
    void copyFrom(const Matrix& m) { *this = m; }
    Matrix clone() const { return *this; }
    bool equals(const Matrix& m) const;

    // This matrix becomes "apply the old this, then m".
    void concat(const Matrix& m);
    // With b = c = 0 only the diagonal is inverted (a zero scale gives infinities);
    // otherwise a singular matrix becomes the identity.
    void invert();
    void rotate(double angle);
    void scale(double sx, double sy);
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }

    Point transformPoint(const Point& p) const;
    Point deltaTransformPoint(const Point& p) const;
    // The smallest axis-aligned rectangle holding the four corners of `r` transformed.
    Rectangle transformBounds(const Rectangle& r) const;

    // "(a=1, b=0, c=0, d=1, tx=0, ty=0)"
    std::string toString() const;
};

} // namespace platform::geom
