// Fills: ear clipping with the triangle orders of convex, concave and
// self-crossing outlines, winding hit tests, and the node pool.
#include "scene/display/graphics/Fill.h"
#include "scene/display/Sprite.h"
#include "scene/display/graphics/GraphicsTestKit.h"
#include "scene/display/graphics/util/TriangleUtil.h"

#include <gtest/gtest.h>

using graphics_test::expectPositions;
using graphics_test::meshPositions;
using scene::display::graphics::Fill;
using scene::display::graphics::VertexList;
using scene::display::graphics::util::TriangleUtil;

namespace {

// Returns the fill already built, so a caller can read its mesh at once. The convex flag picks the
// vertex call that promises a simple outline.
std::shared_ptr<Fill> fill(std::initializer_list<graphics_test::XY> points, bool convex = false) {
    auto result = std::make_shared<Fill>();
    for (const auto& [x, y] : points) {
        if (convex)
            result->addVertexInConvexShape(x, y);
        else
            result->addVertex(x, y);
    }
    result->validateNow();
    return result;
}

} // namespace

TEST(Fill, SquaresAreCutIntoTwoTrianglesInEitherDirection) {
    auto clockwise = fill({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    expectPositions(meshPositions(*clockwise), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(clockwise->indexData(), (std::vector<uint32_t>{3, 0, 1, 2, 3, 1}));

    // Reversed before clipping; the mesh keeps the order of addition.
    auto anticlockwise = fill({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    expectPositions(meshPositions(*anticlockwise), {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    // The indices point into the unreversed mesh, yet the triangles are those of the clockwise
    // square: 1, 0, 3 is (0, 100), (0, 0), (100, 0), the same corners in the same order as 3, 0, 1
    // above.
    EXPECT_EQ(anticlockwise->indexData(), (std::vector<uint32_t>{1, 0, 3, 2, 1, 3}));
}

TEST(Fill, ABowTieIsSplitAtItsCrossing) {
    auto bowTie = fill({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    // Four points become six vertices: the edges (0, 0)-(100, 100) and (100, 0)-(0, 100) meet at
    // (50, 50), and each of the two lobes gets its own copy of that point.
    expectPositions(meshPositions(*bowTie), {{100, 0}, {50, 50}, {100, 100}, {0, 0}, {50, 50}, {0, 100}});
    EXPECT_EQ(bowTie->indexData(), (std::vector<uint32_t>{5, 3, 4, 1, 0, 2}));
    // The crossing's texture coordinates are its position, through the default 1/256 scale.
    EXPECT_DOUBLE_EQ(graphics_test::meshField(*bowTie, 7)[1], 50.0 / 256);
    EXPECT_DOUBLE_EQ(graphics_test::meshField(*bowTie, 8)[4], 50.0 / 256);

    // Promised simple, it is not split.
    auto unsplit = fill({{0, 0}, {100, 100}, {100, 0}, {0, 100}}, true);
    EXPECT_EQ(unsplit->numMeshVertices(), 4);
    EXPECT_EQ(unsplit->indexData(), (std::vector<uint32_t>{3, 0, 1, 2, 3, 1}));
}

TEST(Fill, ConcaveOutlinesAreCoveredExactly) {
    // An arrow head (the notch at (50, 60)) and an L, both ways round.
    struct Case {
        std::vector<graphics_test::XY> points;
        // For the arrow, the triangle (0, 0), (100, 100), (0, 100) covers 5000 and the notch takes
        // 100 * 40 / 2 = 2000 of it.
        double area;
    } cases[] = {
        {{{0, 0}, {100, 100}, {50, 60}, {0, 100}}, 3000},
        {{{0, 0}, {40, 0}, {40, 60}, {100, 60}, {100, 100}, {0, 100}}, 40 * 60 + 100 * 40},
        {{{0, 100}, {100, 100}, {100, 60}, {40, 60}, {40, 0}, {0, 0}}, 40 * 60 + 100 * 40},
    };
    for (const Case& c : cases) {
        auto shape = std::make_shared<Fill>();
        for (const auto& [x, y] : c.points)
            shape->addVertex(x, y);
        shape->validateNow();
        const auto& indices = shape->indexData();
        // n points give n - 2 triangles: 2 for the arrow, 4 for the L.
        EXPECT_EQ(indices.size(), 3 * (c.points.size() - 2));
        EXPECT_DOUBLE_EQ(graphics_test::meshArea(*shape), c.area);
        // No triangle reaches outside: every one is clockwise with its centre inside.
        const auto p = meshPositions(*shape);
        for (size_t i = 0; i < indices.size(); i += 3) {
            const auto &a = p[indices[i]], &b = p[indices[i + 1]], &d = p[indices[i + 2]];
            const double cx = (a.first + b.first + d.first) / 3, cy = (a.second + b.second + d.second) / 3;
            EXPECT_TRUE(shape->shapeHitTestLocalInternal(cx, cy)) << "triangle " << i / 3;
        }
    }
    // The arrow's triangles in the order the ears are found.
    auto arrow = fill({{0, 0}, {100, 100}, {50, 60}, {0, 100}});
    // Both triangles share the diagonal from the notch to (0, 0). The other one, between points 1
    // and 3, would run outside the outline.
    EXPECT_EQ(arrow->indexData(), (std::vector<uint32_t>{0, 1, 2, 3, 0, 2}));
}

TEST(Fill, WindingNumbersAroundASquare) {
    auto square = fill({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The sign gives the direction, -1 for the clockwise outline and 1 for the reversed one.
    // Points on the left and right edges count as inside, those on the top and bottom edges as
    // outside.
    struct Case {
        double x, y;
        int winding;
    } cases[] = {{50, 50, -1}, {0, 50, -1},  {100, 50, -1}, {150, 50, 0},
                 {50, 0, 0},   {50, 100, 0}, {-1, 50, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Fill::windingNumberAroundPoint(square->outline(), c.x, c.y), c.winding)
            << c.x << ", " << c.y;
    auto reversed = fill({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(Fill::windingNumberAroundPoint(reversed->outline(), 50, 50), 1);
    EXPECT_TRUE(Fill::isClockWise(square->outline()));
    EXPECT_FALSE(Fill::isClockWise(reversed->outline()));
    EXPECT_EQ(Fill::windingNumber(square->outline()), 4);
}

TEST(Fill, HitTestsFollowTheNonzeroWinding) {
    // The two lobes run in opposite directions, so their windings have opposite signs; any value
    // but zero counts as inside.
    auto bowTie = fill({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    EXPECT_TRUE(bowTie->shapeHitTestLocalInternal(80, 50)); // winding -1
    EXPECT_TRUE(bowTie->shapeHitTestLocalInternal(20, 50)); // winding +1
    EXPECT_FALSE(bowTie->shapeHitTestLocalInternal(50, 20));
    EXPECT_FALSE(bowTie->shapeHitTestLocalInternal(150, 50));

    bowTie->setPrecisionHitTest(true);
    EXPECT_EQ(bowTie->hitTest({80, 50}), bowTie.get());
    // (50, 20) lies in the bounding box but between the lobes, so it takes the precise test to
    // reject it.
    EXPECT_EQ(bowTie->hitTest({50, 20}), nullptr);
    // In stage space, through the fill's own transformation.
    auto parent = std::make_shared<scene::display::Sprite>();
    parent->addChild(bowTie);
    bowTie->setX(1000);
    EXPECT_TRUE(bowTie->shapeHitTest(1080, 50));
    EXPECT_FALSE(bowTie->shapeHitTest(80, 50));

    EXPECT_FALSE(std::make_shared<Fill>()->shapeHitTestLocalInternal(0, 0));
}

TEST(Fill, BoundsAlwaysHoldTheOrigin) {
    auto shape = fill({{10, 20}, {30, 20}, {30, 40}});
    // The points span x 10 to 30 and y 20 to 40, but the box starts at (0, 0), so its size is 30 x
    // 40 and not 20 x 20.
    EXPECT_TRUE(shape->getBounds(shape.get()).equals(platform::geom::Rectangle(0, 0, 30, 40)));
}

TEST(Fill, SubPathsAreBridgedThroughACopyOfTheLastPoint) {
    auto shape = std::make_shared<Fill>();
    shape->addVertex(0, 0, 0x336699, 0.5);
    shape->addVertex(10, 0, 0x336699, 0.5);
    shape->addVertex(10, 10, 0x336699, 0.5);
    shape->addDegenerates(50, 50);
    // Three points, the copy of (10, 10) and the new start (50, 50).
    ASSERT_EQ(shape->numVertices(), 5);
    // The outline is a ring, so one step back from its head is the last point added and two steps
    // back is the copy.
    const auto& copy = shape->outline()->prev->prev->vertex;
    EXPECT_EQ(copy[0], 10);
    EXPECT_EQ(copy[1], 10);
    EXPECT_DOUBLE_EQ(copy[3], 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(copy[6], 0.5);
    std::make_shared<Fill>()->addDegenerates(1, 1); // nothing on an empty fill
}

TEST(Fill, EveryNodeGoesBackToThePool) {
    auto shape = std::make_shared<Fill>();
    for (const auto& [x, y] : {graphics_test::XY{0, 0}, {100, 100}, {100, 0}, {0, 100}, {50, -20}})
        shape->addVertex(x, y);
    const size_t pooled = VertexList::poolLength();
    const size_t made = VertexList::numMade();
    shape->validateNow();
    // The build's copies and crossing points are all back, new ones included.
    EXPECT_EQ(VertexList::poolLength() - pooled, VertexList::numMade() - made);
    const size_t afterBuild = VertexList::poolLength();
    shape->clear();
    EXPECT_EQ(VertexList::poolLength(), afterBuild + 5);

    VertexList* ring = nullptr;
    for (int i = 0; i < 5; ++i) {
        VertexList* node = VertexList::getNode();
        node->vertex[0] = i;
        if (!ring) {
            // A ring of one points at itself both ways. From then on ring->prev is the tail, which
            // is where the loop appends.
            ring = node;
            node->head = node;
            node->next = node->prev = node;
        } else {
            VertexList::insertAfter(ring->prev, node);
        }
    }
    VertexList* copy = VertexList::clone(ring);
    const size_t before = VertexList::poolLength();
    VertexList::dispose(copy);
    // The copy has nodes of its own: the ring's five come back only when it is disposed in turn.
    EXPECT_EQ(VertexList::poolLength(), before + 5);
    VertexList::dispose(ring);
    EXPECT_EQ(VertexList::poolLength(), before + 10);
}

TEST(Fill, TrianglePredicates) {
    // The last argument is not a plain distance: a point 1.5 off this line of length 10 passes at
    // 0.5 and fails at 0.4. It does not reach past the ends either, as (-1, 0) fails even at 5.
    EXPECT_TRUE(TriangleUtil::isPointOnLine(0, 0, 10, 0, 5, 1.5, 0.5));
    EXPECT_FALSE(TriangleUtil::isPointOnLine(0, 0, 10, 0, 5, 1.5, 0.4));
    EXPECT_FALSE(TriangleUtil::isPointOnLine(0, 0, 10, 0, -1, 0, 5));
    // Clockwise on screen: edges count; the other orientation holds nothing.
    EXPECT_TRUE(TriangleUtil::isPointInTriangle(0, 0, 10, 0, 0, 10, 5, 0));
    EXPECT_FALSE(TriangleUtil::isPointInTriangle(0, 0, 0, 10, 10, 0, 2, 2));
    // The barycentric test accepts this order, which the other refused, and leaves edges out.
    EXPECT_TRUE(TriangleUtil::isPointInTriangleBarycentric(0, 0, 0, 10, 10, 0, 2, 2));
    EXPECT_FALSE(TriangleUtil::isPointInTriangleBarycentric(0, 0, 0, 10, 10, 0, 5, 0));
    // True for a right turn on screen (right, then down), false for a left turn (right, then up).
    EXPECT_TRUE(Fill::isReflex(0, 0, 10, 0, 10, 10));
    EXPECT_FALSE(Fill::isReflex(0, 0, 10, 0, 10, -10));
}
