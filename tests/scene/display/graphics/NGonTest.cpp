// Regular polygons: full shapes, rings, slices and ring segments, their angles,
// texture coordinates and hit tests.
#include "scene/display/graphics/NGon.h"
#include "scene/display/graphics/GraphicsTestKit.h"

#include <gtest/gtest.h>

using graphics_test::meshField;
using graphics_test::meshPositions;
using scene::display::graphics::NGon;

namespace {

std::shared_ptr<NGon> ngon(double radius, int sides, double inner = 0, double start = 0, double end = 360) {
    auto shape = std::make_shared<NGon>(radius, sides, inner, start, end);
    shape->validateNow();
    return shape;
}

} // namespace

TEST(NGon, DefaultsAreADecagonFromTheTop) {
    auto shape = ngon(100, 10);
    ASSERT_EQ(shape->numMeshVertices(), 11);
    EXPECT_EQ(shape->indexData().size(), 30u);
    const auto p = meshPositions(*shape);
    EXPECT_NEAR(p[1].first, 0, 1e-12);
    EXPECT_NEAR(p[1].second, -100, 1e-12);
    EXPECT_NEAR(p[2].first, 58.78, 0.01);
    EXPECT_NEAR(p[2].second, -80.90, 0.01);
    EXPECT_EQ(std::vector<uint32_t>(shape->indexData().end() - 3, shape->indexData().end()),
              (std::vector<uint32_t>{0, 10, 1}));
    // Clockwise triangles covering the polygon.
    EXPECT_NEAR(graphics_test::meshArea(*shape), 0.5 * 10 * 100 * 100 * std::sin(2 * M_PI / 10), 1e-6);
}

TEST(NGon, AnglesPickTheShape) {
    struct Case {
        double start, end;
        int vertices, triangles;
    } cases[] = {
        {0, 360, 11, 10}, {0, 0, 11, 10}, {360, 720, 11, 10}, // full
        {0, 180, 7, 5},                                       // half disc: centre and six rim points
        {90, 90, 3, 1},                                       // two rim points at one place
    };
    for (const Case& c : cases) {
        auto shape = ngon(100, 10, 0, c.start, c.end);
        EXPECT_EQ(shape->numMeshVertices(), c.vertices) << c.start << " to " << c.end;
        EXPECT_EQ(shape->indexData().size(), 3u * c.triangles) << c.start << " to " << c.end;
    }
    auto half = ngon(100, 10, 0, 0, 180);
    EXPECT_NEAR(meshPositions(*half).back().second, 100, 1e-9);
    EXPECT_NEAR(graphics_test::meshArea(*half), 0.5 * 5 * 100 * 100 * std::sin(2 * M_PI / 10), 1e-6);

    // Starting at 10 degrees: 10/36 of the way along the side from the top.
    auto cut = ngon(100, 10, 0, 10, 90);
    const auto p = meshPositions(*cut);
    const double f = 10.0 / 36;
    EXPECT_NEAR(p[1].first, 100 * std::sin(36 * M_PI / 180) * f, 1e-9);
    EXPECT_NEAR(p[1].second, -100 + (100 - 100 * std::cos(36 * M_PI / 180)) * f, 1e-9);
}

TEST(NGon, RingsAndArcsUseTheLargerRadiusOutside) {
    auto ring = ngon(50, 12, 80);
    auto same = ngon(80, 12, 50);
    EXPECT_EQ(ring->vertexData(), same->vertexData());
    EXPECT_EQ(ring->numMeshVertices(), 24);
    EXPECT_EQ(ring->indexData().size(), 72u);
    const double annulus = 0.5 * 12 * std::sin(2 * M_PI / 12) * (80 * 80 - 50 * 50);
    EXPECT_NEAR(graphics_test::meshArea(*ring), annulus, 1e-6);

    auto arc = ngon(80, 12, 50, 0, 90);
    EXPECT_EQ(arc->numMeshVertices(), 8);
    EXPECT_NEAR(graphics_test::meshArea(*arc), annulus / 4, 1e-6);
}

TEST(NGon, SettersKeepTheirLimits) {
    NGon shape;
    shape.setNumSides(2);
    EXPECT_EQ(shape.numSides(), 3);
    shape.setRadius(-5);
    EXPECT_EQ(shape.radius(), 0);
    EXPECT_TRUE(shape.getBounds(&shape).equals(platform::geom::Rectangle(0, 0, 0, 0)));
    shape.validateNow();
    for (double x : meshField(shape, 0))
        EXPECT_EQ(x, 0);
    shape.setInnerRadius(30);
    EXPECT_TRUE(shape.getBounds(&shape).equals(platform::geom::Rectangle(-30, -30, 60, 60)));
}

TEST(NGon, HitTestsFindEverySegmentOfARing) {
    auto ring = ngon(100, 10, 50);
    for (int k = 0; k < 10; ++k) {
        // The middle of each segment, the last one just left of the top included.
        const double angle = (k + 0.5) * 2 * M_PI / 10;
        EXPECT_TRUE(ring->shapeHitTestLocalInternal(75 * std::sin(angle), -75 * std::cos(angle))) << k;
    }
    EXPECT_FALSE(ring->shapeHitTestLocalInternal(0, 0));

    // More than 20 sides: a true circle; 20 or fewer: the polygon's triangles.
    auto circle = ngon(10, 21);
    EXPECT_FALSE(circle->shapeHitTestLocalInternal(6, 8));
    EXPECT_TRUE(circle->shapeHitTestLocalInternal(6, 7.9));
    // Between two corners at 135 degrees: inside the circle, outside the polygon.
    const double x = 9.95 * std::sin(0.75 * M_PI), y = -9.95 * std::cos(0.75 * M_PI);
    EXPECT_TRUE(ngon(10, 21)->shapeHitTestLocalInternal(x, y));
    EXPECT_FALSE(ngon(10, 20)->shapeHitTestLocalInternal(x, y));
}

TEST(NGon, TextureCoordinatesArePositionsThroughTheUvMatrixOnce) {
    auto fan = ngon(50, 4, 0, 0, 90);
    EXPECT_EQ(meshField(*fan, 7)[0], 0.5);
    EXPECT_EQ(meshField(*fan, 8)[0], 0.5);
    EXPECT_NEAR(meshField(*fan, 8)[1], -50, 1e-12);

    const platform::geom::Matrix half(0.5, 0, 0, 0.5, 0, 0);
    fan->setUVMatrix(&half);
    fan->validateNow();
    EXPECT_EQ(meshField(*fan, 7)[0], 0.25);
    EXPECT_NEAR(meshField(*fan, 8)[1], -25, 1e-12);
    // A rebuild applies it once again, not twice.
    fan->setRadius(50);
    fan->validateNow();
    EXPECT_NEAR(meshField(*fan, 8)[1], -25, 1e-12);
}
