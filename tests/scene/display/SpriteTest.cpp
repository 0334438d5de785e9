/*
 * Checks how a Sprite flattens its children into batches and how its clip rectangle limits
 * drawing, hit tests and bounds. The render tests draw frames with renderStage and then read the
 * recording driver: triangles per draw, scissor rectangles and buffer creation. Flattening is a
 * request that the next frame carries out; the resulting batches then stand in for the children
 * until flatten is called again or unflatten drops them. Where a count or list must describe a
 * single frame, the recorded calls are cleared just before it.
 */
#include "scene/display/Sprite.h"

#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::geom::Point;
using platform::geom::Rectangle;
using scene::core::RenderSupport;
using scene::display::Quad;
using scene::display::Sprite;
using scene::display::Stage;
using scene_test::RecordingDriver;
using scene_test::renderStage;

namespace {

std::shared_ptr<Quad> quadAt(double x, double y, double w = 10, double h = 10) {
    auto q = std::make_shared<Quad>(w, h);
    q->setX(x);
    q->setY(y);
    return q;
}

// One frame of `stage` as the driver draws it.
bool same(const Rectangle& r, double x, double y, double w, double h) {
    // Exact comparison would fail after a rotation, since the cosine of pi / 2 in floating point
    // is not quite zero.
    const double e = 1e-9;
    return std::abs(r.x - x) < e && std::abs(r.y - y) < e && std::abs(r.width - w) < e &&
           std::abs(r.height - h) < e;
}

class SpriteRender : public ::testing::Test {
  protected:
    // Driver and stage have the same size, so a stage coordinate is also a target pixel and
    // scissor rectangles can be compared with stage positions directly.
    SpriteRender() : gpu(512, 256), stage(std::make_shared<Stage>(512, 256)) {}

    // Members are built from the top down and destroyed in reverse, so the driver exists before
    // the stage and the support and outlasts both.
    RecordingDriver gpu;
    std::shared_ptr<Stage> stage;
    RenderSupport support;
};

} // namespace

TEST(Sprite, FlatteningIsRequestedAtOnceAndAnnouncedToTheSubtree) {
    auto sprite = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto grandchild = quadAt(0, 0);
    sprite->addChild(child);
    child->addChild(grandchild);
    test::ListenerSpy spy;
    grandchild->addEventListener("flatten", spy.listener("grandchild"));
    sprite->addEventListener("flatten", spy.listener("sprite"));

    EXPECT_FALSE(sprite->isFlattened());
    sprite->flatten();
    EXPECT_TRUE(sprite->isFlattened());
    // The event reaches the sprite before its descendants, and passes through the middle sprite
    // although that one has no listener.
    EXPECT_EQ(spy.tags(), std::vector<std::string>({"sprite", "grandchild"}));
    sprite->unflatten();
    EXPECT_FALSE(sprite->isFlattened());
    // No frame was drawn in between, so the request is withdrawn before there are any batches.
    EXPECT_EQ(sprite->flattenedContents(), nullptr);
}

TEST_F(SpriteRender, AFlattenedSpriteKeepsItsPictureUntilFlattenedAgain) {
    auto sprite = std::make_shared<Sprite>();
    auto moving = quadAt(0, 0);
    sprite->addChild(moving);
    sprite->addChild(quadAt(100, 0, 20, 20));
    // This offset must not appear in the batch, whose vertices are in the sprite's own
    // coordinates.
    sprite->setX(50);
    stage->addChild(sprite);
    sprite->flatten();
    renderStage(*stage, support);
    const auto* batches = sprite->flattenedContents();
    ASSERT_NE(batches, nullptr);
    ASSERT_EQ(batches->size(), 1u);
    // Held on its own so that later frames can be checked for using this very batch object.
    const auto batch = batches->front();
    // The quads span 0 to 10 and 100 to 120, and the taller one is 20 high, hence 120 by 20.
    EXPECT_TRUE(same(batch->getBounds(batch.get()), 0, 0, 120, 20));

    // The child moves and gets another colour: the picture stays.
    moving->setX(-30);
    moving->setColor(0xFF0000);
    gpu.context().clearCalls();
    renderStage(*stage, support);
    EXPECT_EQ(sprite->flattenedContents()->front(), batch);
    EXPECT_TRUE(same(batch->getBounds(batch.get()), 0, 0, 120, 20));
    EXPECT_EQ(batch->getQuadColor(0), 0xFFFFFFu);
    EXPECT_EQ(gpu.context().count("createVertexBuffer"), 0); // not even uploaded again
    // Two quads of two triangles, still in a single draw.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({4}));

    // The sprite's own transformation still applies, through the matrix of the draw.
    const auto* matrix = gpu.context().last("setProgramConstantsFromMatrix");
    ASSERT_NE(matrix, nullptr);

    sprite->flatten();
    renderStage(*stage, support);
    // The kept pointer shows the new picture, so flattening again refills the same batch instead
    // of replacing it. The span is now -30 to 120, which is 150 wide.
    EXPECT_TRUE(same(batch->getBounds(batch.get()), -30, 0, 150, 20));
    EXPECT_EQ(batch->getQuadColor(0), 0xFF0000u);

    sprite->unflatten();
    gpu.context().clearCalls();
    renderStage(*stage, support);
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({4})); // the children again, through the pass
}

TEST_F(SpriteRender, AFlattenedSpriteCountsOneDrawPerBatch) {
    auto sprite = std::make_shared<Sprite>();
    // The two "normal" quads cannot share a batch: the "add" quad lies between them and the
    // drawing order must hold. That makes three batches.
    for (const char* mode : {"normal", "add", "normal"}) {
        auto q = quadAt(0, 0);
        q->setBlendMode(mode);
        sprite->addChild(q);
    }
    stage->addChild(quadAt(0, 0)); // drawn before the sprite, in a batch of its own
    stage->addChild(sprite);
    sprite->flatten();
    renderStage(*stage, support);
    EXPECT_EQ(sprite->flattenedContents()->size(), 3u);
    // One draw for the quad outside plus three for the flattened batches. The outside quad is not
    // merged with the first batch even though their blend modes match.
    EXPECT_EQ(support.drawCount(), 4);
    EXPECT_EQ(gpu.context().count("drawTriangles"), 4);
}

TEST(Sprite, ClipRectIsAPrivateCopyButTheGetterGivesTheStoredOne) {
    Sprite sprite;
    Rectangle mine(0, 0, 10, 10);
    sprite.setClipRect(&mine);
    mine.width = 99;
    EXPECT_EQ(sprite.clipRect()->width, 10);
    // The getter's pointer is live, so writing through it changes the clip without a call to the
    // setter.
    sprite.clipRect()->width = 20;
    EXPECT_EQ(sprite.clipRect()->width, 20);
    Rectangle* stored = sprite.clipRect();
    Rectangle other(1, 2, 3, 4);
    sprite.setClipRect(&other);
    EXPECT_EQ(sprite.clipRect(), stored); // copied into the one it had
    EXPECT_TRUE(stored->equals(other));
    sprite.setClipRect(nullptr);
    EXPECT_EQ(sprite.clipRect(), nullptr);
    Rectangle result;
    // No clip is reported by a null return rather than by an empty rectangle, which would mean
    // that nothing shows.
    EXPECT_EQ(sprite.getClipRect(&sprite, result), nullptr);
}

TEST(Sprite, ClippingLimitsHitTestsAndBounds) {
    auto parent = scene_test::Group::make();
    auto sprite = std::make_shared<Sprite>();
    parent->addChild(sprite);
    // The child reaches from -10 to 90 both ways, so the points tested below all lie on it and
    // only the clip can turn them away.
    sprite->addChild(quadAt(-10, -10, 100, 100));
    Rectangle clip(0, 0, 50, 40);
    sprite->setClipRect(&clip);

    EXPECT_EQ(sprite->hitTest(Point(50, 10)), nullptr); // right edge: outside
    EXPECT_NE(sprite->hitTest(Point(0, 10)), nullptr);  // left edge: inside
    EXPECT_EQ(sprite->hitTest(Point(10, 40)), nullptr);
    EXPECT_TRUE(same(sprite->getBounds(sprite.get()), 0, 0, 50, 40));

    Rectangle far(500, 500, 10, 10);
    sprite->setClipRect(&far);
    // With no overlap the bounds collapse to an empty rectangle at the origin, not at the clip's
    // position.
    EXPECT_TRUE(same(sprite->getBounds(sprite.get()), 0, 0, 0, 0));

    // Rotated by a quarter turn: the box around the turned corners.
    sprite->setClipRect(&clip);
    sprite->setRotation(std::numbers::pi / 2);
    sprite->setX(100);
    Rectangle result;
    ASSERT_NE(sprite->getClipRect(parent.get(), result), nullptr);
    // A quarter turn takes (x, y) to (-y, x): the 50 by 40 clip then spans x from -40 to 0 and y
    // from 0 to 50, and the offset of 100 moves it to x = 60.
    EXPECT_TRUE(same(result, 60, 0, 40, 50));
}

TEST_F(SpriteRender, NestedClipRectanglesGiveTheIntersectionInTargetPixels) {
    auto outer = std::make_shared<Sprite>();
    outer->setX(10);
    outer->setY(20);
    Rectangle outerClip(0, 0, 100, 100);
    outer->setClipRect(&outerClip);
    auto inner = std::make_shared<Sprite>();
    inner->setX(50);
    inner->setScaleX(2);
    Rectangle innerClip(0, 0, 50, 30); // (60, 20, 100, 30) on the stage
    inner->setClipRect(&innerClip);
    inner->addChild(quadAt(0, 0));
    outer->addChild(inner);
    stage->addChild(outer);

    gpu.context().clearCalls();
    // Inner spans x from 60 to 160 and outer from 10 to 110, so their overlap is 60 to 110, 50
    // wide. After the inner sprite, the outer rectangle has to be set again for whatever follows
    // inside it, and null at the end lifts the clipping.
    renderStage(*stage, support);
    // The first from the projection of the frame, with nothing pushed.
    EXPECT_EQ(gpu.scissors(),
              std::vector<std::string>({"null", "(x=10, y=20, w=100, h=100)", "(x=60, y=20, w=50, h=30)",
                                        "(x=10, y=20, w=100, h=100)", "null"}));
    EXPECT_EQ(support.clipRectDepth(), 0);
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({2}));
}

TEST_F(SpriteRender, ClipsThatShowNothingDrawNothingAndLeaveTheStackAsItWas) {
    auto empty = std::make_shared<Sprite>();
    Rectangle zero(0, 0, 0, 10);
    empty->setClipRect(&zero);
    empty->addChild(quadAt(0, 0));
    stage->addChild(empty);

    auto outer = std::make_shared<Sprite>();
    Rectangle left(0, 0, 50, 50);
    outer->setClipRect(&left);
    auto inner = std::make_shared<Sprite>();
    // Neither clip is empty by itself; only their intersection is, as 0 to 50 and 100 to 150 do
    // not meet. The quad lies within the inner clip, so nothing but the outer one hides it.
    Rectangle right(100, 0, 50, 50);
    inner->setClipRect(&right);
    inner->addChild(quadAt(100, 0));
    outer->addChild(inner);
    stage->addChild(outer);

    renderStage(*stage, support);
    EXPECT_TRUE(gpu.drawnTriangles().empty());
    // Skipping the children must not skip the matching pop, or the leftover rectangle would clip
    // objects drawn later.
    EXPECT_EQ(support.clipRectDepth(), 0);
    EXPECT_EQ(support.drawCount(), 0);
}
