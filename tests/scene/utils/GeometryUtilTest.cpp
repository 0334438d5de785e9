/*
 * Checks the prepending of 2D transforms, their conversion to 3D, and the intersection, bounds and
 * fitting of rectangles. Most matrix results and the plain rectangles go through near and same,
 * which allow a small error because sines, cosines and divisions are rarely exact. Fitting takes
 * the ratios of target to source size, picks one by scale mode, may snap it to a pixel-perfect
 * factor, and centres the scaled rectangle in the target.
 */
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/RectangleUtil.h"
#include "scene/utils/ScaleMode.h"

#include "platform/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using platform::geom::Matrix;
using platform::geom::Matrix3D;
using platform::geom::Point;
using platform::geom::Rectangle;
using scene::utils::MatrixUtil;
using scene::utils::RectangleUtil;
using scene::utils::ScaleMode;

namespace {

constexpr double PI = std::numbers::pi;

::testing::AssertionResult near(const Matrix& m, const Matrix& e) {
    // Both arrays must list the fields in the same order, since the loop compares them by
    // position.
    const double got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    const double want[] = {e.a, e.b, e.c, e.d, e.tx, e.ty};
    for (int i = 0; i < 6; ++i)
        if (std::abs(got[i] - want[i]) > 1e-12)
            return ::testing::AssertionFailure() << m.toString() << " is not " << e.toString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult same(const Rectangle& r, double x, double y, double w, double h,
                                double eps = 1e-12) {
    if (std::abs(r.x - x) > eps || std::abs(r.y - y) > eps || std::abs(r.width - w) > eps ||
        std::abs(r.height - h) > eps)
        return ::testing::AssertionFailure() << r.toString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MatrixUtil, TransformsAndPrepends) {
    // x is 2 * 1 + 0 * 1 + 10 = 12 and y is 0 * 1 + 3 * 1 + 20 = 23.
    Point p = MatrixUtil::transformCoords(Matrix(2, 0, 0, 3, 10, 20), 1, 1);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 23);

    // Prepended translation acts in the matrix's own (scaled) space.
    Matrix scaled(2, 0, 0, 2, 0, 0);
    MatrixUtil::prependTranslation(scaled, 5, 0);
    EXPECT_EQ(scaled.tx, 10);

    Matrix rotated;
    // The cosine of PI / 2 comes out as a tiny number and not as 0, so an exact comparison would
    // fail.
    MatrixUtil::prependRotation(rotated, PI / 2);
    EXPECT_TRUE(near(rotated, Matrix(0, 1, -1, 0, 0, 0)));
    Matrix skewed;
    // Equal skews on both axes give the same matrix as a rotation by that angle.
    MatrixUtil::skew(skewed, PI / 2, PI / 2);
    EXPECT_TRUE(near(skewed, Matrix(0, 1, -1, 0, 0, 0)));
    Matrix halfSkewed;
    // The second angle shapes a and b (cosine and sine), the first shapes c and d (minus sine and
    // cosine). With 0 and PI / 2 that gives a = 0, b = 1, c = 0, d = 1.
    MatrixUtil::skew(halfSkewed, 0, PI / 2);
    EXPECT_TRUE(near(halfSkewed, Matrix(0, 1, 0, 1, 0, 0)));

    // prependMatrix(base, p) applies p first: the same as p.concat(base).
    Matrix base(1, 2, 3, 4, 5, 6);
    Matrix prep(0.5, -1, 2, 0.25, 7, -8);
    // The expected value needs the untouched base, so it is worked out before prependMatrix
    // changes base in place.
    Matrix expected = prep;
    expected.concat(base);
    MatrixUtil::prependMatrix(base, prep);
    EXPECT_TRUE(near(base, expected));

    Matrix m(1, 2, 3, 4, 5, 6);
    // The x factor multiplies a and b, the y factor c and d; tx and ty stay, because the scaling
    // happens before the translation.
    MatrixUtil::prependScale(m, 2, 3);
    EXPECT_TRUE(near(m, Matrix(2, 4, 9, 12, 5, 6)));
    Matrix s;
    MatrixUtil::prependSkew(s, 0.3, 0.0);
    EXPECT_TRUE(near(s, Matrix(1, 0, -std::sin(0.3), std::cos(0.3), 0, 0)));
}

TEST(MatrixUtil, ConvertsTo3DColumnMajor) {
    // Both conversions run before the first result is read, so a buffer shared between calls would
    // show up as wrong numbers in first.
    Matrix3D first = MatrixUtil::convertTo3D(Matrix(1, 2, 3, 4, 5, 6));
    Matrix3D second = MatrixUtil::convertTo3D(Matrix(7, 8, 9, 10, 11, 12));
    const Matrix3D::Raw expected{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    EXPECT_EQ(first.rawData(), expected);
    EXPECT_EQ(second.rawData()[12], 11);
}

TEST(RectangleUtil, IntersectsNormalizesAndBounds) {
    EXPECT_TRUE(same(RectangleUtil::intersect({0, 0, 10, 10}, {5, 5, 10, 10}), 5, 5, 5, 5));
    // Rectangles that lie apart give an all-zero result, while those that share an edge, as on the
    // next line, keep its position and length with a width of 0.
    EXPECT_TRUE(same(RectangleUtil::intersect({0, 0, 10, 10}, {20, 20, 5, 5}), 0, 0, 0, 0));
    EXPECT_TRUE(same(RectangleUtil::intersect({0, 0, 10, 10}, {10, 0, 5, 5}), 10, 0, 0, 5));

    // The corner moves by the negative size and the size turns positive: x = 10 - 4 = 6, y = 10 -
    // 6 = 4.
    Rectangle r(10, 10, -4, -6);
    RectangleUtil::normalize(r);
    EXPECT_TRUE(same(r, 6, 4, 4, 6));

    Matrix rotation;
    rotation.rotate(PI / 2);
    // A quarter turn takes (x, y) to (-y, x), so a 10 by 20 area covers x from -20 to 0 and y from
    // 0 to 10.
    EXPECT_TRUE(same(RectangleUtil::getBounds({0, 0, 10, 20}, rotation), -20, 0, 20, 10));
    // Only the size counts; the position 5, 5 is ignored.
    EXPECT_TRUE(same(RectangleUtil::getBounds({5, 5, 10, 20}, Matrix()), 0, 0, 10, 20));
}

TEST(RectangleUtil, FitsByScaleMode) {
    const Rectangle wide(33, 44, 100, 50); // its position plays no part
    const Rectangle square(0, 0, 300, 300);
    // The ratios are 300 / 100 = 3 and 300 / 50 = 6. SHOW_ALL takes the smaller, giving 300 by 150
    // with y = (300 - 150) / 2 = 75.
    EXPECT_TRUE(same(RectangleUtil::fit(wide, square, ScaleMode::SHOW_ALL), 0, 75, 300, 150));
    // NO_BORDER takes the larger ratio, 6, so 600 by 300 sticks out by 150 on the left and on the
    // right.
    EXPECT_TRUE(same(RectangleUtil::fit(wide, square, ScaleMode::NO_BORDER), -150, 0, 600, 300));
    EXPECT_TRUE(same(RectangleUtil::fit(wide, square, ScaleMode::NONE), 100, 125, 100, 50));
    EXPECT_TRUE(same(RectangleUtil::fit(wide, square, ScaleMode::NONE, true), 100, 125, 100, 50));
    try {
        RectangleUtil::fit(wide, square, "stretch");
        ADD_FAILURE() << "accepted";
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid scaleMode: stretch");
    }
}

// SHOW_ALL rounds the factor down and NO_BORDER rounds it up. Above 1 the steps are whole numbers:
// 2.5 becomes 2 or 3. Below 1 they are 1/2, 1/3, 1/4 and so on: 0.4 lies between 1/3 and 1/2. For
// a target of a third, NO_BORDER is expected to move on to 1/2.
TEST(RectangleUtil, PixelPerfectFactorsAreWholeOrUnitFractions) {
    const Rectangle unit(0, 0, 100, 100);
    const struct {
        double into;
        std::string_view mode;
        double factor;
    } cases[] = {
        {250, ScaleMode::SHOW_ALL, 2},
        {250, ScaleMode::NO_BORDER, 3},
        {40, ScaleMode::SHOW_ALL, 1.0 / 3},
        {40, ScaleMode::NO_BORDER, 0.5},
        {30, ScaleMode::SHOW_ALL, 1.0 / 4},
        {30, ScaleMode::NO_BORDER, 1.0 / 3},
        {100.0 / 3, ScaleMode::SHOW_ALL, 1.0 / 3},
        {100.0 / 3, ScaleMode::NO_BORDER, 0.5},
        {60, ScaleMode::NO_BORDER, 1},
        {100, ScaleMode::SHOW_ALL, 1},
    };
    for (auto& c : cases) {
        Rectangle r = RectangleUtil::fit(unit, {0, 0, c.into, c.into}, c.mode, true);
        EXPECT_NEAR(r.width, 100 * c.factor, 1e-9) << c.into << " " << c.mode;
    }
}

TEST(RectangleUtil, PixelPerfectFitEndsForDegenerateTargets) {
    const Rectangle unit(0, 0, 100, 100);
    // A zero or negative target gives a factor of zero or below: there is no unit
    // fraction to search for, and the search must still end.
    for (std::string_view mode : {ScaleMode::SHOW_ALL, ScaleMode::NO_BORDER}) {
        EXPECT_EQ(RectangleUtil::fit(unit, {0, 0, 0, 0}, mode, true).width, 0) << mode;
        // The factor -0.5 is used as it is, without snapping, so the width is 100 * -0.5 = -50.
        EXPECT_EQ(RectangleUtil::fit(unit, {0, 0, -50, -50}, mode, true).width, -50) << mode;
        // Tiny factors end quickly too.
        const double tiny = RectangleUtil::fit(unit, {0, 0, 1e-250, 1e-250}, mode, true).width;
        EXPECT_GT(tiny, 0) << mode;
        EXPECT_LT(tiny, 1e-240) << mode;
    }
    // NaN factors become 1.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(RectangleUtil::fit(unit, {0, 0, nan, nan}, ScaleMode::SHOW_ALL, true).width, 100);
}
