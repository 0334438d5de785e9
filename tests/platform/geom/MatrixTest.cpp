/*
 * Checks the two-dimensional Matrix and the Point helpers. Most matrix results are judged by where
 * a point lands, which shows the order of the steps as well as the numbers. Comparisons after
 * rotation or general inversion allow for rounding.
 */
#include "platform/geom/Matrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using platform::geom::Matrix;
using platform::geom::Point;

namespace {
void expectNear(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}
} // namespace

TEST(Matrix, ConcatAppliesItsArgumentAfterTheReceiver) {
    Matrix m(1, 0, 0, 1, 10, 0);
    m.concat(Matrix(2, 0, 0, 2, 0, 0));
    // The shift acts first and the scaling second: (1 + 10) × 2 = 22.
    expectNear(m.transformPoint({1, 1}), 22, 2);

    Matrix p(1.5, 0.25, -0.5, 2, 3, -4), q(0.5, -1, 2, 1.25, 7, 8);
    Point x(3, -2);
    Matrix pq = p;
    pq.concat(q);
    Point seq = q.transformPoint(p.transformPoint(x));
    expectNear(pq.transformPoint(x), seq.x, seq.y);
}

TEST(Matrix, ScaleRotateTranslateApplyAfterTheMatrix) {
    Matrix m(1, 0, 0, 1, 5, 0);
    m.scale(2, 3);
    // Scaling also acts on the translation already there, so 5 becomes 10. The quarter turn then
    // carries (10, 0) to (0, 10).
    EXPECT_TRUE(m.equals(Matrix(2, 0, 0, 3, 10, 0)));
    m.rotate(std::numbers::pi / 2);
    expectNear(m.transformPoint({0, 0}), 0, 10);
    m.translate(1, 1);
    expectNear(m.transformPoint({0, 0}), 1, 11);
}

TEST(Matrix, InvertTakesTheDiagonalShortcutAndTurnsSingularIntoIdentity) {
    Matrix diag(2, 0, 0, 4, 10, 20);
    diag.invert();
    // With b and c both 0, each axis is inverted alone: tx = -10 × 0.5 and ty = -20 × 0.25.
    EXPECT_TRUE(diag.equals(Matrix(0.5, 0, 0, 0.25, -5, -5)));

    Matrix zeroScale(0, 0, 0, 4, 1, 1);
    zeroScale.invert();
    // The diagonal path has no test for a zero scale, so 1 / 0 gives infinity and not the
    // identity.
    EXPECT_TRUE(std::isinf(zeroScale.a));

    // The determinant is 1 × 4 - 2 × 2 = 0, and b and c are not 0, so this one becomes the
    // identity.
    Matrix singular(1, 2, 2, 4, 5, 6);
    singular.invert();
    EXPECT_TRUE(singular.equals(Matrix()));

    Matrix general(1.5, 0.25, -0.5, 2, 3, -4);
    Matrix inv = general;
    inv.invert();
    general.concat(inv);
    expectNear(general.transformPoint({7, -3}), 7, -3);
}

TEST(Matrix, PrintsItsFields) {
    EXPECT_EQ(Matrix(1, 0, 0, 1, 0.5, -2).toString(), "(a=1, b=0, c=0, d=1, tx=0.5, ty=-2)");
    EXPECT_EQ(Point(1, 2.5).toString(), "(x=1, y=2.5)");
}

TEST(Point, Helpers) {
    EXPECT_DOUBLE_EQ(Point::distance({0, 0}, {3, 4}), 5);
    // f = 1 gives the first point.
    EXPECT_TRUE(Point::interpolate({10, 0}, {0, 0}, 1).equals({10, 0}));
    EXPECT_TRUE(Point::interpolate({10, 0}, {0, 0}, 0.25).equals({2.5, 0}));
    Point p(3, 4);
    // The length is 5, so reaching 10 doubles both parts. A zero point has no direction and stays
    // at zero.
    p.normalize(10);
    expectNear(p, 6, 8);
    Point zero;
    zero.normalize(1);
    EXPECT_TRUE(zero.equals({0, 0}));
    expectNear(Point::polar(2, std::numbers::pi / 2), 0, 2);
}
