/*
 * Checks Matrix3D's storage layout, the order in which appended and prepended steps act, and
 * inversion. Results are mostly judged by transforming a vector, with a small tolerance for
 * rounding.
 */
#include "platform/geom/Matrix3D.h"

#include "platform/lang/Error.h"

#include <gtest/gtest.h>
#include <vector>

using platform::geom::Matrix3D;
using platform::geom::Vector3D;

namespace {
void expectNear(const Vector3D& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}
} // namespace

TEST(Matrix3D, RawDataIsColumnMajor) {
    Matrix3D m;
    m.appendTranslation(1, 2, 3);
    auto& raw = m.rawData();
    EXPECT_EQ(raw[12], 1);
    EXPECT_EQ(raw[13], 2);
    EXPECT_EQ(raw[14], 3);
    EXPECT_EQ(raw[3], 0);

    std::vector<double> rows = {1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1};
    Matrix3D t;
    // The true flag transposes, so 7, 8 and 9 at indexes 3, 7 and 11 of the row layout become the
    // translation.
    t.copyRawDataFrom(rows, 0, true);
    expectNear(t.position(), 7, 8, 9);
    // Room for an offset of 4 plus 16 numbers. In rows, the x translation is fourth, hence index 4
    // + 3.
    std::vector<float> out(20);
    t.copyRawDataTo(std::span<float>(out), 4, true);
    EXPECT_EQ(out[4 + 3], 7.0f);
    // Starting at 1 leaves only 15 numbers.
    EXPECT_THROW(t.copyRawDataFrom(rows, 1), platform::lang::RangeError);
}

TEST(Matrix3D, AppendAppliesAfterAndPrependBefore) {
    Matrix3D m;
    m.appendTranslation(10, 0, 0);
    m.appendScale(2, 2, 2);
    // Appended scaling acts last: (1 + 10) × 2 = 22. Prepended below, it acts first: 1 × 2 + 10 =
    // 12. The delta form leaves the translation out and gives 2.
    expectNear(m.transformVector({1, 1, 1}), 22, 2, 2);

    Matrix3D p;
    p.appendTranslation(10, 0, 0);
    p.prependScale(2, 2, 2);
    expectNear(p.transformVector({1, 1, 1}), 12, 2, 2);
    expectNear(p.deltaTransformVector({1, 1, 1}), 2, 2, 2);

    Matrix3D r;
    r.appendRotation(90, Vector3D::Z_AXIS);
    expectNear(r.transformVector({1, 0, 0}), 0, 1, 0);
}

TEST(Matrix3D, InvertRoundTripsAndRefusesSingular) {
    Matrix3D m;
    m.appendRotation(30, {1, 2, 3});
    m.appendScale(2, 3, 4);
    m.appendTranslation(5, -6, 7);
    Matrix3D inv = m;
    ASSERT_TRUE(inv.invert());
    m.append(inv);
    expectNear(m.transformVector({1, 2, 3}), 1, 2, 3);

    Matrix3D flat;
    flat.appendScale(1, 0, 1);
    Matrix3D before = flat;
    EXPECT_FALSE(flat.invert());
    // A refused inversion must leave the matrix as it was.
    EXPECT_EQ(flat, before);
}
