// Curve flattening at a tolerance, and its limit.
#include "scene/display/util/CurveUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using scene::display::util::CurveUtil;

TEST(CurveUtil, QuadraticAtTheDefaultToleranceGivesSixteenPieces) {
    // Pieces of 1/8 deviate 0.78125 from their chords, pieces of 1/16 only 0.1953125.
    const auto points = CurveUtil::quadraticCurve(0, 0, 50, 100, 100, 0, 0.75);
    ASSERT_EQ(points.size(), 32u);
    EXPECT_EQ(points[0], 6.25);
    EXPECT_EQ(points[1], 11.71875);
    for (size_t i = 0; i < 16; ++i) {
        const double t = (i + 1) / 16.0;
        EXPECT_DOUBLE_EQ(points[2 * i], 100 * t) << i;
        EXPECT_DOUBLE_EQ(points[2 * i + 1], 200 * t * (1 - t)) << i;
    }
    EXPECT_EQ(points[30], 100);
    EXPECT_EQ(points[31], 0);
}

TEST(CurveUtil, StraightCurvesAndNaNToleranceGiveTheTwoHalves) {
    EXPECT_EQ(CurveUtil::quadraticCurve(0, 0, 50, 0, 100, 0), (std::vector<double>{50, 0, 100, 0}));
    EXPECT_EQ(CurveUtil::quadraticCurve(0, 0, 50, 100, 100, 0, NAN), (std::vector<double>{50, 50, 100, 0}));
    EXPECT_EQ(CurveUtil::cubicCurve(0, 0, 10, 0, 20, 0, 30, 0), (std::vector<double>{15, 0, 30, 0}));
    // A negative tolerance counts as its size.
    EXPECT_EQ(CurveUtil::quadraticCurve(0, 0, 50, 100, 100, 0, -0.75).size(), 32u);
}

TEST(CurveUtil, SubdivisionEndsAtItsDepthLimit) {
    // A tolerance of 0, and coordinates whose rounding exceeds any tolerance.
    const size_t most = 2u * 2 * (1u << CurveUtil::MAX_DEPTH);
    EXPECT_EQ(CurveUtil::quadraticCurve(0, 0, 50, 100, 100, 0, 0).size(), most);
    const auto huge = CurveUtil::cubicCurve(0, 0, 1e300, 1e300, -1e300, 1e300, 1e300, 0, 1e-9);
    EXPECT_EQ(huge.size(), most);
    EXPECT_EQ(huge[huge.size() - 2], 1e300);
}
