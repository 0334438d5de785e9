// The drawing API: which shapes the path and shape calls make, with which
// points, styles and materials, and what a wire costs to draw.
#include "scene/RenderTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Graphics.h"
#include "scene/display/Quad.h"
#include "scene/display/Shape.h"
#include "scene/display/graphics/Fill.h"
#include "scene/display/graphics/GraphicsTestKit.h"
#include "scene/display/graphics/NGon.h"
#include "scene/display/graphics/Plane.h"
#include "scene/display/graphics/RoundedRectangle.h"
#include "scene/display/graphics/Stroke.h"
#include "scene/display/materials/Program3DCache.h"
#include "scene/display/materials/StandardMaterial.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/TextureFragmentShader.h"
#include "scene/display/shaders/VertexColorFragmentShader.h"
#include "scene/events/Event.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using graphics_test::XY;
using scene::display::Shape;
using scene::display::graphics::Fill;
using scene::display::graphics::NGon;
using scene::display::graphics::Plane;
using scene::display::graphics::RoundedRectangle;
using scene::display::graphics::Stroke;
using scene::display::materials::StandardMaterial;
using scene_test::RecordingDriver;

namespace {

// Null both for an index past the end and for a child of another type. The pointer is borrowed
// from the shape, so it must not be used after g.clear().
template <typename T> T* child(Shape& shape, int index) {
    if (index >= shape.numChildren()) return nullptr;
    return dynamic_cast<T*>(shape.getChildAt(index).get());
}

// Points along the middle of the stroke, before any thickness is applied, with the bridges between
// sub-paths included.
std::vector<XY> linePoints(const Stroke& stroke) {
    std::vector<XY> result;
    for (const auto* v : stroke.line())
        result.emplace_back(v->x, v->y);
    return result;
}

// The flag of each vertex: 0 for a point of the path, 2 and 1 for the two ends of a bridge between
// sub-paths.
std::vector<uint32_t> degenerates(const Stroke& stroke) {
    std::vector<uint32_t> result;
    for (const auto* v : stroke.line())
        result.push_back(v->degenerate);
    return result;
}

// A material like the laboratory's wire material: shared by every redraw, so
// its dispose keeps the program and the texture.
class WireMaterial : public StandardMaterial {
  public:
    using StandardMaterial::StandardMaterial;
    void dispose() override {}
};

} // namespace

TEST(Graphics, LinesGoIntoOneStrokePerLineStyle) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.lineStyle(2, 0xFF0000, 0.5);
    // No moveTo came first, so the line starts at (0, 0).
    g.lineTo(10, 0);
    ASSERT_EQ(shape->numChildren(), 1);
    auto* stroke = child<Stroke>(*shape, 0);
    EXPECT_EQ(linePoints(*stroke), (std::vector<XY>{{0, 0}, {10, 0}}));
    EXPECT_EQ(stroke->material()->color(), 0xFF0000u);
    EXPECT_EQ(stroke->material()->alpha(), 0.5);

    g.moveTo(0, 10);
    g.lineTo(10, 10);
    EXPECT_EQ(shape->numChildren(), 1);
    // The move puts two extra vertices between the lines, a repeat of the end (10, 0) flagged 2
    // and the new start (0, 10) flagged 1; the start then follows once more as an ordinary point.
    EXPECT_EQ(linePoints(*stroke), (std::vector<XY>{{0, 0}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {10, 10}}));
    EXPECT_EQ(degenerates(*stroke), (std::vector<uint32_t>{0, 0, 2, 1, 0, 0}));

    // A new style ends the stroke; the next line starts a second one at the pen.
    g.lineStyle(4);
    g.lineTo(20, 10);
    ASSERT_EQ(shape->numChildren(), 2);
    EXPECT_EQ(linePoints(*child<Stroke>(*shape, 1)), (std::vector<XY>{{10, 10}, {20, 10}}));
    EXPECT_EQ(child<Stroke>(*shape, 1)->line()[0]->thickness, 4);
}

TEST(Graphics, StylesWithoutThicknessDrawNoLine) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    // NaN, zero and a negative width all count as having no line style.
    for (double thickness : {double(NAN), 0.0, -1.0}) {
        g.lineStyle(thickness);
        g.lineTo(10, 10);
    }
    // A width of 3 alone is not enough: a null material or texture also gives no line, and no
    // error, unlike the null fills further down.
    g.lineMaterial(3, nullptr);
    g.lineTexture(3, nullptr);
    g.lineTo(20, 10);
    EXPECT_EQ(shape->numChildren(), 0);

    // A fill still takes the points when the line style draws nothing, and it is a child before
    // endFill is called.
    g.beginFill(0x00FF00);
    g.lineStyle(0);
    g.lineTo(20, 20);
    g.lineTo(0, 20);
    ASSERT_EQ(shape->numChildren(), 1);
    EXPECT_NE(child<Fill>(*shape, 0), nullptr);
}

TEST(Graphics, FillsOfFewerThanThreePointsAreDropped) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    // Two points enclose no area; the third one in the next fill, (10, 10), makes the difference.
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.endFill();
    EXPECT_EQ(shape->numChildren(), 0);

    g.beginFill(0xFF0000, 0.25);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(10, 10);
    g.endFill();
    ASSERT_EQ(shape->numChildren(), 1);
    EXPECT_EQ(child<Fill>(*shape, 0)->numVertices(), 3);
    EXPECT_EQ(child<Fill>(*shape, 0)->material()->alpha(), 0.25);
}

TEST(Graphics, CurvesAreFlattenedIntoTheStroke) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.lineStyle(1);
    g.moveTo(0, 0);
    g.curveTo(50, 100, 100, 0);
    const auto points = linePoints(*child<Stroke>(*shape, 0));
    // The start and the ends of 16 pieces. The first piece ends at t = 1/16: x = 100 / 16 = 6.25,
    // y = 200 * 1/16 * 15/16 = 11.71875.
    ASSERT_EQ(points.size(), 17u);
    EXPECT_EQ(points[1], (XY{6.25, 11.71875}));
    EXPECT_EQ(points.back(), (XY{100, 0}));

    // Without a pen the curve is computed from (0, 0) but drawn from its first point.
    auto fresh = std::make_shared<Shape>();
    fresh->graphics().lineStyle(1);
    fresh->graphics().curveTo(50, 100, 100, 0);
    EXPECT_EQ(linePoints(*child<Stroke>(*fresh, 0)).front(), (XY{6.25, 11.71875}));
}

TEST(Graphics, ShapeCallsAddReadyShapesAndTraceTheirOutline) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();

    // Line only: no plane, five points ending at the start corner, where the pen stays.
    g.lineStyle(1);
    g.drawRect(10, 20, 30, 40);
    ASSERT_EQ(shape->numChildren(), 1);
    // Shows where the outline left the pen: the line continues from (10, 20) with no bridge in
    // between.
    g.lineTo(0, 0);
    EXPECT_EQ(linePoints(*child<Stroke>(*shape, 0)),
              (std::vector<XY>{{10, 20}, {40, 20}, {40, 60}, {10, 60}, {10, 20}, {0, 0}}));

    // Fill only: a plane at the corner, no stroke, the pen untouched.
    g.clear();
    g.beginFill(0x0000FF);
    g.drawRect(10, 20, 30, 40);
    ASSERT_EQ(shape->numChildren(), 1);
    auto* plane = child<Plane>(*shape, 0);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->x(), 10);
    EXPECT_TRUE(plane->getBounds(plane).equals(platform::geom::Rectangle(0, 0, 30, 40)));
    // The uv matrix carries the rectangle's width of 30 as its x scale.
    EXPECT_EQ(plane->uvMatrix()->a, 30);

    // Both: the outline goes into a stroke only, not into a second fill.
    g.clear();
    g.beginFill(0x0000FF);
    g.lineStyle(2);
    g.drawCircle(0, 0, 100);
    ASSERT_EQ(shape->numChildren(), 2);
    auto* circle = child<NGon>(*shape, 0);
    // 157 is 100 * pi / 2 rounded down, about four units of outline a side. The stroke has one
    // point more because it returns to its start.
    EXPECT_EQ(circle->numSides(), 157);
    EXPECT_EQ(child<Stroke>(*shape, 1)->numVertices(), 158);
    g.drawCircle(0, 0, 2);
    // The same ratio would give 3 sides for a radius of 2; so small a circle gets 6.
    EXPECT_EQ(child<NGon>(*shape, 2)->numSides(), 6);

    g.clear();
    g.beginFill(0x0000FF);
    g.drawEllipse(0, 0, 40, 20);
    // Half the width, 20, is the radius, and the height comes from scaling y by 20 / 40.
    EXPECT_EQ(child<NGon>(*shape, 0)->scaleY(), 0.5);
    EXPECT_EQ(child<NGon>(*shape, 0)->radius(), 20);
}

TEST(Graphics, RoundRectanglesKeepThePathsFillCurrent) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.beginFill(0xFF00FF);
    g.lineStyle(1);
    g.moveTo(0, 0);
    g.lineTo(100, 0);
    g.drawRoundRect(10, 10, 50, 30, 8);
    g.lineTo(100, 100);
    auto* pathFill = child<Fill>(*shape, 0);
    ASSERT_NE(pathFill, nullptr);
    // (0, 0), (100, 0) and (100, 100): the outline of the rounded rectangle went into the stroke
    // but not into this fill.
    EXPECT_EQ(pathFill->numVertices(), 3);
    EXPECT_NE(child<RoundedRectangle>(*shape, 2), nullptr);
    EXPECT_EQ(shape->numChildren(), 3); // fill, stroke, rounded rectangle
    // The stroke holds the path, a bridge, the outline (17 points) and the last line.
    EXPECT_EQ(child<Stroke>(*shape, 1)->numVertices(), 2 + 2 + 17 + 1);
}

TEST(Graphics, OutlineOnlyRoundRectanglesLeaveNoRegistrationBehind) {
    RecordingDriver gpu;
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.lineStyle(2);
    g.drawRoundRect(0, 0, 40, 40, 10);
    // The stroke is the only child, so it is all that clear can dispose; no other shape made along
    // the way may leave its listener on the driver.
    EXPECT_EQ(shape->numChildren(), 1);
    g.clear();
    EXPECT_FALSE(gpu.driver->hasEventListener(scene::events::Event::CONTEXT3D_CREATE));
}

TEST(Graphics, ClearDisposesEveryChildAndForgetsPenAndStyles) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    // Held here as well, so the quad outlives its removal and its parent can be looked at.
    auto foreign = std::make_shared<scene::display::Quad>(5, 5);
    shape->addChild(foreign);
    g.lineStyle(1);
    g.lineTo(5, 5);
    g.setPrecisionHitTest(true);
    g.clear();
    EXPECT_EQ(shape->numChildren(), 0);
    EXPECT_EQ(foreign->parent(), nullptr);
    // With the style forgotten this adds nothing; the precision setting is not part of what clear
    // resets.
    g.lineTo(1, 1);
    EXPECT_EQ(shape->numChildren(), 0);
    EXPECT_TRUE(g.precisionHitTest());
}

TEST(Graphics, PrecisionSettingsReachCurrentAndLaterShapesOnly) {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.lineStyle(1);
    g.lineTo(5, 5);
    // The same width again still ends the first stroke, so child 0 is finished and child 1 is the
    // current one when the settings change.
    g.lineStyle(1);
    g.lineTo(9, 9);
    g.setPrecisionHitTest(true);
    g.setPrecisionHitTestDistance(3);
    EXPECT_FALSE(child<Stroke>(*shape, 0)->precisionHitTest());
    EXPECT_TRUE(child<Stroke>(*shape, 1)->precisionHitTest());
    EXPECT_EQ(child<Stroke>(*shape, 1)->precisionHitTestDistance(), 3);
    g.beginFill(0);
    g.drawCircle(0, 0, 10);
    EXPECT_TRUE(child<NGon>(*shape, 2)->precisionHitTest());
}

TEST(Graphics, TexturedLinesRunTheTextureAlongTheLine) {
    RecordingDriver gpu;
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.lineTexture(10, scene_test::solidTexture(20, 4));
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(50, 0);
    auto* stroke = child<Stroke>(*shape, 0);
    EXPECT_EQ(stroke->material()->fragmentShader(), scene::display::Graphics::textureFragmentShader());
    // The third point lies 50 along the line and the texture is 20 wide: 50 / 20 = 2.5. The line's
    // width of 10 does not enter.
    EXPECT_EQ(stroke->line()[2]->u, 2.5);
}

TEST(Graphics, TextureFillsMapOneTextureToItsSizeInLocalUnits) {
    RecordingDriver gpu;
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.beginTextureFill(scene_test::solidTexture(64, 32));
    g.drawRect(0, 0, 128, 32);
    auto* plane = child<Plane>(*shape, 0);
    // Planes build lazily, and nothing is drawn here, so the mesh must be asked for.
    plane->validateNow();
    // u runs to 128 / 64 = 2, two textures side by side, and v to 32 / 32 = 1.
    EXPECT_EQ(graphics_test::meshField(*plane, 7), (std::vector<double>{0, 2, 0, 2}));
    EXPECT_EQ(graphics_test::meshField(*plane, 8), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_THROW(g.beginTextureFill(nullptr), platform::lang::TypeError);
    EXPECT_THROW(g.beginMaterialFill(nullptr), platform::lang::TypeError);
}

TEST(Graphics, AWireIsOneStrokeAndOneDrawCallThroughItsKeptMaterial) {
    RecordingDriver gpu;
    auto material = std::make_shared<WireMaterial>(
        std::make_shared<scene::display::shaders::StandardVertexShader>(),
        std::make_shared<scene::display::shaders::VertexColorFragmentShader>());
    material->setFragmentShader(std::make_shared<scene::display::shaders::TextureFragmentShader>());
    material->setColor(0xFF0000);
    material->textures().push_back(scene_test::solidTexture(32, 8));

    auto wire = std::make_shared<Shape>();
    scene::core::RenderSupport support;
    const std::vector<XY> chain = {{0, 0}, {40, 30}, {80, 45}, {120, 45}, {160, 30}, {190, 0}};
    for (int frame = 0; frame < 3; ++frame) {
        auto& g = wire->graphics();
        g.clear();
        g.lineMaterial(10, material);
        g.moveTo(chain[0].first, chain[0].second);
        for (size_t j = 1; j < chain.size(); ++j) {
            // Smooths the chain: each curve runs between midpoints of neighbouring links with the
            // chain point as control, so it starts where the last one ended and in the same
            // direction. For j = 2 it goes from (20, 15) by way of (40, 30) to (60, 37.5); for j =
            // 1 it starts at the chain's first point.
            const XY from = j == 1 ? chain[0]
                                   : XY{(chain[j - 2].first + chain[j - 1].first) / 2,
                                        (chain[j - 2].second + chain[j - 1].second) / 2};
            const XY to = {(chain[j - 1].first + chain[j].first) / 2,
                           (chain[j - 1].second + chain[j].second) / 2};
            g.moveTo(from.first, from.second);
            g.curveTo(chain[j - 1].first, chain[j - 1].second, to.first, to.second, 0.75);
        }
        // The curves end at the middle of the last link, (175, 15); this draws the other half.
        g.lineTo(chain.back().first, chain.back().second);

        gpu.context().clearCalls();
        support.nextFrame();
        support.setOrthographicProjection(0, 0, 400, 300);
        wire->render(support, 1.0);
        support.finishQuadBatch();
        ASSERT_EQ(wire->numChildren(), 1);
        EXPECT_EQ(gpu.context().count("drawTriangles"), 1);
        // The material the wire keeps is the stroke's, coloured white by the line style.
        EXPECT_EQ(child<Stroke>(*wire, 0)->material(), material);
    }
    // Clearing disposed every stroke, but the kept material holds one program throughout.
    EXPECT_EQ(scene::display::materials::Program3DCache::numReferences(material->program().get()), 1);
    // The red set at the start is gone: lineMaterial was called without a colour and wrote its
    // default into the shared material.
    EXPECT_EQ(material->color(), 0xFFFFFFu);
    const auto* stroke = child<Stroke>(*wire, 0);
    EXPECT_GT(stroke->line().back()->u, 0);
}

TEST(Graphics, WarmFramesAndSameLengthRebuildsAllocateNothing) {
    scene_test::QuietDriver gpu;
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    g.beginFill(0x336699);
    g.lineStyle(4, 0xFFFFFF);
    g.moveTo(10, 10);
    g.curveTo(100, 200, 200, 10);
    g.lineTo(10, 10);
    g.drawCircle(100, 80, 30);
    scene::core::RenderSupport support;
    auto frame = [&] {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, 400, 300);
        shape->render(support, 1.0);
        support.finishQuadBatch();
    };
    // The first frame builds the meshes and uploads them, which may allocate; counting starts
    // after it.
    frame();
    uint64_t before = testsupport::AllocationCounter::count();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
    // One draw each for the fill, the stroke and the circle; the circle's outline joins the
    // stroke.
    EXPECT_EQ(support.drawCount(), 3);

    // A line redrawn with as many vertices as before is rebuilt in place, its
    // vertices taken back from the pool.
    auto stroke = std::make_shared<Stroke>();
    auto trace = [&] {
        stroke->clear();
        for (int i = 0; i < 40; ++i)
            stroke->addVertex(i * 5, (i % 3) * 7, 10);
        stroke->validateNow();
    };
    // Warm: the pool's free list has held the vertices once.
    trace();
    // This run gives the first run's 40 vertices back to the pool in clear and takes them out
    // again; after a single run the free list would not yet have held them.
    trace();
    before = testsupport::AllocationCounter::count();
    trace();
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
}
