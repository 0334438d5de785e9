// Planes and rounded rectangles: grids, corners, outlines, and no NaN for
// degenerate sizes.
#include "scene/display/graphics/Plane.h"
#include "scene/display/graphics/GraphicsTestKit.h"
#include "scene/display/graphics/RoundedRectangle.h"

#include <gtest/gtest.h>

using graphics_test::expectPositions;
using graphics_test::meshField;
using graphics_test::meshPositions;
using scene::display::graphics::Plane;
using scene::display::graphics::RoundedRectangle;

namespace {

// Pairs up the flat x, y list of stroke points. Some tests below call this before reading the mesh
// instead of calling validateNow.
std::vector<graphics_test::XY> outline(RoundedRectangle& shape) {
    std::vector<graphics_test::XY> result;
    const auto& points = shape.getStrokePoints();
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        result.emplace_back(points[i], points[i + 1]);
    return result;
}

} // namespace

TEST(Plane, GridsOfVerticesRowByRow) {
    Plane square;
    square.validateNow();
    expectPositions(meshPositions(square), {{0, 0}, {100, 0}, {0, 100}, {100, 100}});
    EXPECT_EQ(meshField(square, 7), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(meshField(square, 8), (std::vector<double>{0, 0, 1, 1}));
    // The two triangles wind in opposite directions, so meshArea would cancel to 0 here; the
    // indices are compared directly instead.
    EXPECT_EQ(square.indexData(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 1}));

    // Three vertices across and two down make two cells, each with two triangles, hence 12
    // indices. The cell at column c uses c, c + 1, c + 3 and then c + 3, c + 4, c + 1.
    Plane wide(60, 10, 3, 2);
    wide.validateNow();
    EXPECT_EQ(wide.numMeshVertices(), 6);
    EXPECT_EQ(wide.indexData(), (std::vector<uint32_t>{0, 1, 3, 3, 4, 1, 1, 2, 4, 4, 5, 2}));
}

TEST(Plane, OneColumnOrRowHasNoTrianglesAndNoNaN) {
    // With one vertex along an axis there is no span to divide a texture coordinate by, which is
    // where 0/0 could appear. The 0 x 2 case yields no vertices at all, so its finiteness check
    // passes trivially.
    for (auto [nx, ny] : {std::pair{1u, 3u}, std::pair{3u, 1u}, std::pair{0u, 2u}}) {
        Plane plane(50, 50, nx, ny);
        plane.validateNow();
        EXPECT_EQ(plane.numMeshVertices(), static_cast<int>(nx * ny));
        EXPECT_TRUE(plane.indexData().empty());
        EXPECT_TRUE(graphics_test::allFinite(plane));
    }
}

TEST(Plane, VertexFunctionIsReplaceableButNeverNull) {
    Plane plane(10, 10);
    EXPECT_THROW(plane.setVertexFunction(nullptr), platform::lang::Error);
    // The rejected null must leave the earlier function in place.
    ASSERT_TRUE(plane.vertexFunction());
    // A replacement appends all nine doubles of its vertex itself; fewer would shift every later
    // vertex in the buffer. For the last vertex, column 1 and row 1, it gives (3, 3).
    plane.setVertexFunction([](int column, int row, double, double, int, int, std::vector<double>& out,
                               const platform::geom::Matrix*) {
        out.insert(out.end(), {column * 3.0, row * 3.0, 0, 1, 1, 1, 1, 0, 0});
    });
    plane.validateNow();
    EXPECT_EQ(meshPositions(plane).back(), (graphics_test::XY{3, 3}));
    // The bounds stay the nominal rectangle.
    EXPECT_TRUE(plane.getBounds(&plane).equals(platform::geom::Rectangle(0, 0, 10, 10)));
}

TEST(RoundedRectangle, CornersAndOutline) {
    RoundedRectangle shape;
    // Four corners of four points each, two arc ends and two between them, plus the first point
    // repeated to close the line: 17.
    EXPECT_EQ(outline(shape).size(), 17u);
    EXPECT_EQ(shape.numMeshVertices(), 20);
    // 22 triangles: two for the middle, two for each of the four sides, and three for each
    // corner's fan.
    EXPECT_EQ(shape.indexData().size(), 66u);
    const auto p = meshPositions(shape);
    // Vertices from 12 on are the points inside the arcs, top left first. At radius 10 and 30
    // degree steps, x is 10 - 10 cos 30 = 1.34 and y is 10 - 10 sin 30 = 5.
    EXPECT_NEAR(p[12].first, 1.34, 0.005);
    EXPECT_NEAR(p[12].second, 5, 1e-9);
    EXPECT_NEAR(p[13].first, 5, 1e-9);
    EXPECT_NEAR(p[13].second, 1.34, 0.005);
    expectPositions(outline(shape),
                    {{0, 10},
                     {1.34, 5},
                     {5, 1.34},
                     {10, 0},
                     {90, 0},
                     {95, 1.34},
                     {98.66, 5},
                     {100, 10},
                     {100, 90},
                     {98.66, 95},
                     {95, 98.66},
                     {90, 100},
                     {10, 100},
                     {5, 98.66},
                     {1.34, 95},
                     {0, 90},
                     {0, 10}},
                    0.005);
    // The square less what each corner's three-piece fan (3 x 0.5 x 10 x 10 x sin 30) leaves of its 10 x 10.
    EXPECT_NEAR(graphics_test::meshArea(shape), 100 * 100 - 4 * (100 - 75), 1e-9);
}

TEST(RoundedRectangle, PointsPerCornerFollowTheClampedRadius) {
    struct Case {
        double width, height, radius;
        int pointsPerCorner;
    } cases[] = {{100, 100, 3, 1}, {100, 100, 8, 2}, {100, 100, 12, 3}, {100, 40, 70, 5}};
    // The counts fit one point per four units of radius, rounded down but at least one: 3 gives 1,
    // 8 gives 2, 12 gives 3. A radius of 70 does not fit a height of 40; it counts as 20, half the
    // height, and gives 5.
    for (const Case& c : cases) {
        RoundedRectangle shape(c.width, c.height, c.radius, c.radius, c.radius, c.radius);
        shape.validateNow();
        EXPECT_EQ(shape.numMeshVertices(), 12 + 4 * c.pointsPerCorner) << c.radius;
    }
}

TEST(RoundedRectangle, NoRadiiAndNoSize) {
    RoundedRectangle square(40, 30);
    square.setCornerRadius(-4);
    EXPECT_EQ(square.cornerRadius(), 0);
    // With radius 0 both ends of each arc fall on the corner, so each corner appears twice, and
    // the closing point makes nine.
    expectPositions(outline(square),
                    {{0, 0}, {0, 0}, {40, 0}, {40, 0}, {40, 30}, {40, 30}, {0, 30}, {0, 30}, {0, 0}});
    EXPECT_EQ(square.numMeshVertices(), 12);
    // Ten triangles remain, for the middle and the sides; the corners add no fans.
    EXPECT_EQ(square.indexData().size(), 30u);

    // Zero size: texture coordinates stay numbers.
    RoundedRectangle nothing(0, 0);
    nothing.validateNow();
    EXPECT_TRUE(graphics_test::allFinite(nothing));
    RoundedRectangle flat(50, 0);
    flat.validateNow();
    EXPECT_TRUE(graphics_test::allFinite(flat));
}

TEST(RoundedRectangle, WidthRebuildsInsteadOfScaling) {
    RoundedRectangle shape;
    shape.setWidth(50);
    shape.validateNow();
    EXPECT_EQ(shape.scaleX(), 1);
    EXPECT_EQ(shape.width(), 50);
    EXPECT_EQ(shape.height(), 100);
    // Point 4 is where the top edge meets the right corner's arc: 50 - 10 = 40. Had the width been
    // applied as a scale, this local coordinate would still be 90.
    EXPECT_EQ(outline(shape)[4], (graphics_test::XY{40, 0}));
}
