/*
 * Checks the helpers for rounding and clamping numbers and those that read scale and rotation out
 * of a matrix. Rounding results are compared exactly, because removing floating-point noise is
 * part of what is tested. Most matrix results pass through trigonometry and get a small tolerance.
 */
#include "platform/lang/Error.h"
#include "ui/utils/geom/matrixToRotation.h"
#include "ui/utils/geom/matrixToScaleX.h"
#include "ui/utils/geom/matrixToScaleY.h"
#include "ui/utils/math/clamp.h"
#include "ui/utils/math/roundDownToNearest.h"
#include "ui/utils/math/roundToNearest.h"
#include "ui/utils/math/roundToPrecision.h"
#include "ui/utils/math/roundUpToNearest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace ui::utils::math;
using namespace ui::utils::geom;

TEST(MathUtils, RoundingGoesHalfUpAfterTenPlacesOfTheQuotient) {
    struct Case {
        const char* name;
        double result, expected;
    };
    // Halves go towards the larger number: 7.5 / 5 = 1.5 becomes 2 and gives 10, while -1.5
    // becomes -1 and gives -5. The quotient 2.0000000000002 counts as 2 at ten places, so rounding
    // up stays at 10 instead of reaching 15. A step of 0 returns the number unchanged.
    const Case cases[] = {
        {"nearest 7 by 5", roundToNearest(7, 5), 5},
        {"nearest 7.5 by 5", roundToNearest(7.5, 5), 10},
        {"nearest -7.5 by 5", roundToNearest(-7.5, 5), -5},
        {"nearest 0.3 by 0.1", roundToNearest(0.3, 0.1), 0.3},
        {"up 10.000000000001 by 5", roundUpToNearest(10.000000000001, 5), 10},
        {"up 1 by 5", roundUpToNearest(1, 5), 5},
        {"down -1 by 5", roundDownToNearest(-1, 5), -5},
        {"nearest by 0", roundToNearest(3.3, 0), 3.3},
        {"up by 0", roundUpToNearest(3.3, 0), 3.3},
        {"down by 0", roundDownToNearest(3.3, 0), 3.3},
        {"1.005 to 2 places", roundToPrecision(1.005, 2), 1},
        {"1234.5 to -2 places", roundToPrecision(1234.5, -2), 1200},
        {"2.5 to 0 places", roundToPrecision(2.5), 3},
        {"-2.5 to 0 places", roundToPrecision(-2.5), -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(MathUtils, ClampKeepsNaNAndRefusesReversedBounds) {
    EXPECT_EQ(clamp(5, 0, 10), 5);
    EXPECT_EQ(clamp(-1, 0, 10), 0);
    EXPECT_EQ(clamp(11, 0, 10), 10);
    // Equal bounds are valid and force the result to that one value.
    EXPECT_EQ(clamp(3, 4, 4), 4);
    EXPECT_TRUE(std::isnan(clamp(std::numeric_limits<double>::quiet_NaN(), 0, 10)));
    try {
        clamp(1, 10, 0);
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "minimum should be smaller than maximum.");
    }
}

TEST(GeomUtils, ScaleAndRotationOfAMatrix) {
    platform::geom::Matrix matrix;
    EXPECT_EQ(matrixToRotation(matrix), 0);
    // EXPECT_EQ treats 0 and -0 as equal, so the sign bit is needed to show that an unturned
    // matrix gives -0.
    EXPECT_TRUE(std::signbit(matrixToRotation(matrix)));
    matrix.scale(2, 3);
    // After a quarter turn the factors 2 and 3 sit off the matrix diagonal, so a helper reading
    // the diagonal alone would give about 0.
    matrix.rotate(std::numbers::pi / 2);
    EXPECT_NEAR(matrixToScaleX(matrix), 2, 1e-12);
    EXPECT_NEAR(matrixToScaleY(matrix), 3, 1e-12);
    platform::geom::Matrix turned;
    turned.rotate(0.5);
    EXPECT_NEAR(matrixToRotation(turned), 0.5, 1e-12);
}

} // namespace
