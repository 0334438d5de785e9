// Stroke meshes: joins, degenerate bridges between polylines, texture
// coordinates along the line, hit tests, and the vertex pool.
#include "scene/display/graphics/Stroke.h"
#include "scene/RenderTestKit.h"
#include "scene/display/graphics/GraphicsTestKit.h"
#include "scene/display/materials/StandardMaterial.h"

#include <gtest/gtest.h>

#include <cmath>

using graphics_test::expectPositions;
using graphics_test::meshField;
using graphics_test::meshPositions;
using scene::display::graphics::Stroke;
using scene::display::graphics::StrokeVertex;

namespace {

// Builds a stroke through one or more points and validates it at once, so a test can read the
// finished mesh straight away. Tests that need degenerates, a material or a line that has not been
// validated build theirs by hand.
std::shared_ptr<Stroke> line(std::initializer_list<graphics_test::XY> points, double thickness = 2) {
    auto stroke = std::make_shared<Stroke>();
    for (const auto& [x, y] : points)
        stroke->addVertex(x, y, thickness);
    stroke->validateNow();
    return stroke;
}

} // namespace

TEST(Stroke, StraightSegmentIsTwoTrianglesWithVOneOnTheRight) {
    auto stroke = line({{0, 0}, {10, 0}});
    // Each line vertex yields a pair of mesh vertices, offset to either side by half the
    // thickness. With thickness 2 along the x axis that is y = 1 first and y = -1 second, and the
    // index order below relies on this pairing.
    expectPositions(meshPositions(*stroke), {{0, 1}, {0, -1}, {10, 1}, {10, -1}});
    EXPECT_EQ(meshField(*stroke, 8), (std::vector<double>{1, 0, 1, 0}));
    // Vertices 0 and 1 are the pair at the start, 2 and 3 the pair at the end. Both triangles
    // share the edge from 1 to 2, so four vertices are enough for the segment.
    EXPECT_EQ(stroke->indexData(), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
}

TEST(Stroke, MitreJoinsAreCappedAtFourThicknesses) {
    // A right angle: the offset is the half width over sin(45 degrees).
    auto corner = line({{0, 0}, {10, 0}, {10, 10}});
    // Mesh vertices 2 and 3 belong to the corner at (10, 0). The half width 1 over sin(45 degrees)
    // is about 1.414, laid along the diagonal: (-1, 1) gives (9, 1) and the opposite (1, -1) gives
    // (11, -1).
    EXPECT_NEAR(meshPositions(*corner)[2].first, 9, 1e-12);
    EXPECT_NEAR(meshPositions(*corner)[2].second, 1, 1e-12);
    EXPECT_NEAR(meshPositions(*corner)[3].first, 11, 1e-12);
    EXPECT_NEAR(meshPositions(*corner)[3].second, -1, 1e-12);

    // Nearly doubling back: the mitre would be hundreds of units long.
    auto sharp = line({{0, 0}, {100, 0}, {0, 1}});
    const auto p = meshPositions(*sharp);
    // The cap is measured from the join at (100, 0), so 100 is taken off x and nothing off y.
    // Thickness 2 allows a distance of 4 * 2 = 8, and both sides of the join are held to it.
    EXPECT_NEAR(std::hypot(p[2].first - 100, p[2].second), 4 * 2, 1e-9);
    EXPECT_NEAR(std::hypot(p[3].first - 100, p[3].second), 4 * 2, 1e-9);
}

TEST(Stroke, UndefinedJoinsStayFinite) {
    // Doubling back exactly, and a repeated point at either end and inside.
    for (auto stroke : {line({{0, 0}, {10, 0}, {0, 0}}), line({{5, 5}, {5, 5}, {10, 5}}),
                        line({{0, 0}, {10, 0}, {10, 0}}), line({{0, 0}, {4, 0}, {4, 0}, {8, 3}})}) {
        // A segment of length zero has no direction and an exact turn back has no mitre, so a
        // plain division there would put NaN or infinity into the mesh.
        EXPECT_TRUE(graphics_test::allFinite(*stroke));
        // Segments of length zero keep their six indices too, so the count depends on the number
        // of vertices alone: three vertices give 12, four give 18.
        EXPECT_EQ(stroke->indexData().size(), 6u * (stroke->line().size() - 1));
    }
}

TEST(Stroke, PolylinesJoinedByDegeneratesShareOneMesh) {
    auto stroke = std::make_shared<Stroke>();
    stroke->addVertex(0, 0, 2);
    stroke->addVertex(10, 0, 2);
    // Adds two vertices, one collapsed onto the end of the first polyline and one onto the start
    // of the next. That makes the 2 + 2 + 2 = 6 vertices expected below.
    stroke->addDegenerates(0, 20);
    stroke->addVertex(0, 20, 2);
    stroke->addVertex(10, 20, 2);
    stroke->validateNow();
    ASSERT_EQ(stroke->numVertices(), 6);
    // Each degenerate repeats the first mesh position of its neighbour twice: (10, 1) after the
    // first polyline, (0, 21) before the second. All triangles between the two lines therefore
    // have no area, and nothing is drawn across the gap.
    expectPositions(meshPositions(*stroke), {{0, 1},
                                             {0, -1},
                                             {10, 1},
                                             {10, -1},
                                             {10, 1},
                                             {10, 1},
                                             {0, 21},
                                             {0, 21},
                                             {0, 21},
                                             {0, 19},
                                             {10, 21},
                                             {10, 19}});
    EXPECT_EQ(stroke->line()[2]->degenerate, Stroke::c_degenerateUseLast);
    EXPECT_EQ(stroke->line()[3]->degenerate, Stroke::c_degenerateUseNext);
    // The bridge is indexed like any other part: six vertices make five segments, and 5 * 6 = 30.
    EXPECT_EQ(stroke->indexData().size(), 30u);
}

TEST(Stroke, TrailingDegeneratesAreDroppedBackIntoThePool) {
    auto stroke = std::make_shared<Stroke>();
    // On an empty stroke there is no polyline to bridge from, so the call adds no vertices.
    stroke->addDegenerates(5, 5);
    EXPECT_EQ(stroke->numVertices(), 0);

    stroke->addVertex(0, 0, 2);
    stroke->addVertex(10, 0, 2);
    stroke->addDegenerates(0, 20);
    EXPECT_EQ(stroke->numVertices(), 4);
    // Taken before validateNow, because validation is the step that removes the two trailing
    // degenerates and returns them to the pool.
    const size_t pooled = StrokeVertex::poolLength();
    stroke->validateNow();
    EXPECT_EQ(stroke->numVertices(), 2);
    EXPECT_EQ(StrokeVertex::poolLength(), pooled + 2);
    expectPositions(meshPositions(*stroke), {{0, 1}, {0, -1}, {10, 1}, {10, -1}});
}

TEST(Stroke, ClearHandsEveryVertexBackAndARedrawTakesThemAgain) {
    auto stroke = line({{0, 0}, {10, 0}, {20, 5}, {30, 0}});
    // Both counters are read after the line is built, so whatever other strokes have left in the
    // pool does not matter. Only the differences are compared.
    const size_t pooled = StrokeVertex::poolLength();
    const size_t made = StrokeVertex::numMade();
    stroke->clear();
    EXPECT_EQ(StrokeVertex::poolLength(), pooled + 4);
    for (int i = 0; i < 4; ++i)
        stroke->addVertex(i, i, 1);
    // An unchanged count of made vertices shows that the four new ones came out of the pool, and
    // the pool is back at its earlier length to match.
    EXPECT_EQ(StrokeVertex::numMade(), made);
    EXPECT_EQ(StrokeVertex::poolLength(), pooled);
    // A stroke that goes away without clear still hands its vertices back.
    stroke.reset();
    EXPECT_EQ(StrokeVertex::poolLength(), pooled + 4);
}

TEST(Stroke, BoundsStartEmptyAndFollowThePositionsOnly) {
    auto stroke = std::make_shared<Stroke>();
    // The empty bounds are inverted, minimum at plus and maximum at minus infinity, so that the
    // first vertex replaces both by plain comparison.
    EXPECT_EQ(stroke->minimumBounds().x, INFINITY);
    EXPECT_EQ(stroke->maximumBounds().y, -INFINITY);
    stroke->addVertex(3, 4, 10);
    // Thickness 10 would reach 5 units further, yet minimum and maximum both stay at the vertex
    // itself. No validateNow is needed for this.
    EXPECT_EQ(stroke->minimumBounds().x, 3);
    EXPECT_EQ(stroke->maximumBounds().x, 3);
    stroke->addVertex(-2, 9, 10);
    // The points (3, 4) and (-2, 9) span x from -2 to 3 and y from 4 to 9, hence a width and
    // height of 5.
    EXPECT_TRUE(stroke->getBounds(stroke.get()).equals(platform::geom::Rectangle(-2, 4, 5, 5)));
}

TEST(Stroke, FirstVertexDegenerateAndIndexOutsideTheLineAreErrors) {
    auto stroke = std::make_shared<Stroke>();
    stroke->addVertex(0, 0);
    // Marking the only vertex is accepted here; the error comes out of validateNow, once the mesh
    // is built.
    stroke->setLastVertexAsDegenerate(Stroke::c_degenerateUseNext);
    stroke->addVertex(1, 0);
    EXPECT_THROW(
        {
            try {
                // The inner catch compares the message and throws on, so that EXPECT_THROW outside
                // still sees the exception and checks its type.
                stroke->validateNow();
            } catch (const platform::lang::Error& e) {
                EXPECT_EQ(e.message(), "Degenerate on first line vertex");
                throw;
            }
        },
        platform::lang::Error);
    // Two vertices make 0 and 1 the valid indices, so 2 is the first one outside. The failed
    // validation has left both vertices in place.
    EXPECT_THROW(stroke->getVertexPosition(2), platform::lang::RangeError);
    EXPECT_EQ(stroke->getVertexPosition(1).x, 1);
}

TEST(Stroke, UGrowsAlongTheLineInWidthsOfTheFirstTexture) {
    scene_test::RecordingDriver gpu;
    auto material = std::make_shared<scene::display::materials::StandardMaterial>();
    material->textures().push_back(scene_test::solidTexture(32, 4));
    auto stroke = std::make_shared<Stroke>();
    // The material is set before the vertices are added. The test reads u straight from the line
    // without validating, so the texture width must be known by then.
    stroke->setMaterial(material);
    // With a texture 32 wide, u is the distance over 32: 16 gives 0.5 and 48 gives 1.5. On the
    // second polyline 64 gives 2, and the two degenerates between them stay at 0.
    for (double x : {0, 16, 48})
        stroke->addVertex(x, 0, 10);
    stroke->addDegenerates(0, 50);
    stroke->addVertex(0, 50, 10);
    stroke->addVertex(64, 50, 10);
    std::vector<double> u;
    for (const StrokeVertex* v : stroke->line())
        u.push_back(v->u);
    // Each polyline starts again at 0.
    EXPECT_EQ(u, (std::vector<double>{0, 0.5, 1.5, 0, 0, 0, 2}));

    auto plain = line({{0, 0}, {16, 0}, {48, 0}});
    // Without a texture there is no width to measure in, so u is 0 at all six mesh vertices, two
    // for each line vertex.
    EXPECT_EQ(meshField(*plain, 7), std::vector<double>(6, 0.0));
}

TEST(Stroke, HitTestReachesTheFullThicknessBesideTheSegment) {
    auto stroke = line({{0, 0}, {10, 0}});
    // The reach is the whole thickness of 2 on either side, twice the half width that is drawn: 2
    // still hits and 2.1 misses. Along the line the hit ends at the end points, with 10 inside and
    // 10.5 outside.
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{5, 2, true},     {5, 2.1, false}, {5, -2, true},
                 {-0.5, 0, false}, {10, 0, true},   {10.5, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(stroke->shapeHitTestLocalInternal(c.x, c.y), c.hit) << c.x << ", " << c.y;
    // The precision distance widens the reach from 2 to 2 + 0.5, so 2.4, which missed before, now
    // hits.
    stroke->setPrecisionHitTestDistance(0.5);
    EXPECT_TRUE(stroke->shapeHitTestLocalInternal(5, 2.4));
    // Coincident vertices never hit.
    EXPECT_FALSE(line({{3, 3}, {3, 3}})->shapeHitTestLocalInternal(3, 3));
}
