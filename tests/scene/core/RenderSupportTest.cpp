/*
 * Checks the state that display objects share while a frame is drawn: matrices, blend mode, clip
 * rectangles, quad batches and render target. A RenderSupport is changed and then read back, or
 * compared with the calls that a RecordingDriver's context has recorded. Quads are only collected
 * at first and are drawn when something ends their batch, so the order of state changes and
 * batchQuad decides what each draw contains. Matrices and scissors are compared without tolerance,
 * so the inputs are numbers that stay exact.
 */
#include "scene/core/RenderSupport.h"

#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/filters/FilterTestKit.h"

#include <gtest/gtest.h>

using platform::geom::Matrix;
using platform::geom::Rectangle;
using scene::core::RenderSupport;
using scene::display::Quad;
using scene_test::errorText;
using scene_test::RecordingDriver;

namespace {

bool same(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    return m.a == a && m.b == b && m.c == c && m.d == d && m.tx == tx && m.ty == ty;
}

} // namespace

TEST(RenderSupport, StartsWithTheDefaultProjectionAndNothingDrawn) {
    RenderSupport support;
    // The default projection spans 400 x 300: 2 / 400 = 0.005 across and -2 / 300 = -1 / 150 down,
    // with (0, 0) at the top left corner.
    EXPECT_TRUE(same(support.projectionMatrix(), 0.005, 0, 0, -1.0 / 150, -1, 1));
    EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 0, 0));
    EXPECT_EQ(support.blendMode(), "normal");
    EXPECT_EQ(support.clipRectDepth(), 0);
    EXPECT_EQ(support.numQuadBatches(), 1u);
    EXPECT_EQ(support.drawCount(), 0);
    EXPECT_EQ(support.renderTarget(), nullptr);
}

TEST(RenderSupport, MatrixStackSavesByValueAndRefusesAnUnbalancedPop) {
    RenderSupport support;
    support.translateMatrix(10, 20);
    support.pushMatrix();
    support.scaleMatrix(2, 3);
    support.translateMatrix(1, 1); // prepended: moves by the scaled amount
    // The scale affects the later move but not the earlier one: x is 10 + 1 * 2 = 12 and y is 20 +
    // 1 * 3 = 23.
    EXPECT_TRUE(same(support.modelViewMatrix(), 2, 0, 0, 3, 12, 23));
    support.popMatrix();
    EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 10, 20));

    EXPECT_EQ(errorText([&] { support.popMatrix(); }),
              "RangeError: Error #1125: The index -1 is out of range 1.");
    EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 10, 20));
    support.pushMatrix(); // the stack is still usable
    support.loadIdentity();
    support.popMatrix();
    EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 10, 20));
}

TEST(RenderSupport, MvpIsModelViewThenProjection) {
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 200, 100);
    support.translateMatrix(100, 50);
    const Matrix& mvp = support.mvpMatrix();
    // The projection alone is 0.01, -0.02, -1, 1. Applying the move first gives tx = 100 * 0.01 -
    // 1 = 0 and ty = 50 * -0.02 + 1 = 0; in the opposite order tx would be 99.
    EXPECT_TRUE(same(mvp, 0.01, 0, 0, -0.02, 0, 0));
    EXPECT_EQ(&support.mvpMatrix(), &mvp);
    EXPECT_EQ(support.mvpMatrix3D().rawData()[12], 0);
}

TEST(RenderSupport, AutoBlendModeKeepsTheModeAndNextFrameResets) {
    RenderSupport support;
    support.setBlendMode("add");
    support.setBlendMode("auto");
    EXPECT_EQ(support.blendMode(), "add");
    support.translateMatrix(5, 5);
    support.pushMatrix();
    support.raiseDrawCount(3);
    // One matrix is still pushed here. nextFrame has to empty the stack too, which the failing pop
    // below shows.
    support.nextFrame();
    EXPECT_EQ(support.blendMode(), "normal");
    EXPECT_EQ(support.drawCount(), 0);
    EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 0, 0));
    EXPECT_EQ(errorText([&] { support.popMatrix(); }).substr(0, 10), "RangeError");
}

TEST(RenderSupport, EachRunOfEqualStateIsOneDrawCall) {
    RecordingDriver gpu;
    RenderSupport support;
    auto quad = std::make_shared<Quad>(10, 10);
    support.finishQuadBatch(); // nothing pending: no draw, no count, no new batch
    EXPECT_EQ(support.drawCount(), 0);
    EXPECT_EQ(support.numQuadBatches(), 1u);

    // Three runs: normal x2, add x1, normal x3.
    for (const char* mode : {"normal", "normal", "add", "normal", "normal", "normal"}) {
        support.setBlendMode(mode);
        support.batchQuad(*quad, 1.0);
    }
    // No state change follows the last run, so its three quads stay pending until this call;
    // without it only two draws would be counted.
    support.finishQuadBatch();
    EXPECT_EQ(support.drawCount(), 3);
    EXPECT_EQ(support.currentQuadBatchID(), 3);
    EXPECT_GE(support.numQuadBatches(), 4u);
    // A quad is two triangles, so runs of 2, 1 and 3 quads give 4, 2 and 6.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({4, 2, 6}));
    EXPECT_EQ(gpu.context().count("drawTriangles"), support.drawCount());
}

TEST(RenderSupport, ThePoolShrinksOnlyWhenLargeAndMostlyUnused) {
    RecordingDriver gpu;
    auto quad = std::make_shared<Quad>(10, 10);
    // `used` includes the current, still empty batch, so 8 used means 7 draws. A pool of 16 with
    // exactly half used is kept, one of 17 with 8 used is cut to those 8, and one of 15 stays
    // whole although only 1 is used.
    struct Case {
        int total, used, remaining;
    } cases[] = {{16, 8, 16}, {17, 8, 8}, {15, 1, 15}};
    for (const Case& c : cases) {
        RenderSupport support;
        // total - 1 draws leave the pool at `total` batches.
        for (int i = 0; i < c.total - 1; ++i) {
            support.setBlendMode(i % 2 ? "add" : "normal");
            support.batchQuad(*quad, 1.0);
            support.finishQuadBatch();
        }
        ASSERT_EQ(support.numQuadBatches(), static_cast<size_t>(c.total));
        support.nextFrame();
        for (int i = 0; i < c.used - 1; ++i) {
            support.setBlendMode(i % 2 ? "add" : "normal");
            support.batchQuad(*quad, 1.0);
            support.finishQuadBatch();
        }
        support.nextFrame();
        EXPECT_EQ(support.numQuadBatches(), static_cast<size_t>(c.remaining)) << c.total << "/" << c.used;
    }
}

// Stages of 512 x 256 keep every number of the scissor arithmetic exact.
TEST(RenderSupport, NestedClipRectanglesBecomeTheScissorOfTheirIntersection) {
    RecordingDriver gpu(1024, 512); // twice the stage: scissors are in target pixels
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 512, 256);
    gpu.context().clearCalls();
    const Rectangle& outer = support.pushClipRect({10, 20, 100, 100});
    EXPECT_TRUE(outer.equals(Rectangle(10, 20, 100, 100)));
    const Rectangle& inner = support.pushClipRect({50, 0, 200, 60});
    // The outer rectangle covers x 10 to 110 and y 20 to 120, the new one 50 to 250 and 0 to 60;
    // they share 50 to 110 and 20 to 60.
    EXPECT_TRUE(inner.equals(Rectangle(50, 20, 60, 40)));
    support.popClipRect();
    support.popClipRect();
    support.popClipRect(); // nothing left: nothing happens
    // A stage unit is two target pixels, so (50, 20, 60, 40) becomes (100, 40, 120, 80). The first
    // pop sets the outer scissor again, the second sets null, and the third adds no call.
    EXPECT_EQ(gpu.scissors(),
              std::vector<std::string>({"(x=20, y=40, w=200, h=200)", "(x=100, y=40, w=120, h=80)",
                                        "(x=20, y=40, w=200, h=200)", "null"}));
    EXPECT_EQ(support.clipRectDepth(), 0);
    EXPECT_FALSE(gpu.context().scissorRectangle().has_value());
}

TEST(RenderSupport, APushedClipRectangleIsKeptWhileDeeperOnesComeAndGo) {
    RenderSupport support;
    // Points at the entry the support itself holds. Growing the stack must not move it, or a
    // caller still using the reference would be left dangling.
    const Rectangle* outer = &support.pushClipRect({10, 20, 100, 100});
    for (int i = 0; i < 40; ++i)
        support.pushClipRect({0, 0, 200.0 + i, 200});
    for (int i = 0; i < 40; ++i)
        support.popClipRect();
    // The entry handed out first is still the one in force at its depth.
    support.popClipRect();
    // Entries are reused by depth, so the first level hands out the same object with new values.
    EXPECT_EQ(&support.pushClipRect({1, 2, 3, 4}), outer);
}

TEST(RenderSupport, ClipRectanglesAreCutToTheTargetAndNeverEmpty) {
    RecordingDriver gpu(512, 256);
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 512, 256);
    gpu.context().clearCalls();
    // Covers x -50 to 50 and y 200 to 300; cut to the 512 x 256 target, 50 x 56 pixels remain at
    // (0, 200).
    support.pushClipRect({-50, 200, 100, 100}); // partly outside
    support.popClipRect();
    // An empty result becomes one pixel at the origin and not null, because null switches
    // scissoring off and would let everything show.
    support.pushClipRect({600, 0, 10, 10}); // wholly outside
    support.pushClipRect({0, 0, 10, 10});   // disjoint from the one below
    EXPECT_EQ(gpu.scissors(), std::vector<std::string>({"(x=0, y=200, w=50, h=56)", "null",
                                                        "(x=0, y=0, w=1, h=1)", "(x=0, y=0, w=1, h=1)"}));
    // A new projection recomputes the scissor of the rectangle in force.
    support.popClipRect();
    support.popClipRect();
    support.pushClipRect({0, 0, 256, 128});
    support.setOrthographicProjection(0, 0, 1024, 512);
    EXPECT_EQ(gpu.scissors().back(), "(x=0, y=0, w=128, h=64)");
    Matrix shifted = support.projectionMatrix();
    // Clip space is 2 wide, so 0.25 is an eighth of 512, or 64 pixels. The 128 pixel wide
    // rectangle then covers -64 to 64 and is cut to 0 to 64.
    shifted.tx -= 0.25; // the stage moves left by an eighth of the target
    support.setProjectionMatrix(shifted);
    EXPECT_EQ(gpu.scissors().back(), "(x=0, y=0, w=64, h=64)");
}

TEST(RenderSupport, PendingQuadsAreDrawnUnderTheScissorTheyWereCollectedWith) {
    RecordingDriver gpu;
    RenderSupport support;
    auto quad = std::make_shared<Quad>(10, 10);
    gpu.context().clearCalls();
    support.batchQuad(*quad, 1.0);
    // The push has to draw the collected quad before it sets the scissor; otherwise a quad added
    // outside the clip would be cut by it.
    support.pushClipRect({0, 0, 50, 50});
    const auto names = gpu.context().callNames();
    const auto draw = std::find(names.begin(), names.end(), "drawTriangles");
    const auto scissor = std::find(names.begin(), names.end(), "setScissorRectangle");
    ASSERT_NE(draw, names.end());
    EXPECT_LT(draw - names.begin(), scissor - names.begin());
    EXPECT_EQ(support.drawCount(), 1);
}

TEST(RenderSupport, TextureLookupFlags) {
    // The flags follow a fixed order: wrapping, compression, filter, mip filter. "bgra" adds no
    // compression flag, and with mip maps on, only "trilinear" gives miplinear here while the
    // other two smoothings give mipnearest.
    struct Case {
        const char* format;
        bool mipMapping, repeat;
        const char* smoothing;
        const char* flags;
    } cases[] = {
        {"bgra", false, false, "bilinear", "<2d,clamp,linear,mipnone>"},
        {"compressed", true, true, "trilinear", "<2d,repeat,dxt1,linear,miplinear>"},
        {"compressedAlpha", true, false, "none", "<2d,clamp,dxt5,nearest,mipnearest>"},
        {"bgra", true, false, "bilinear", "<2d,clamp,linear,mipnearest>"},
        {"bgra", false, true, "none", "<2d,repeat,nearest,mipnone>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderSupport::getTextureLookupFlags(c.format, c.mipMapping, c.repeat, c.smoothing),
                  c.flags);
}

TEST(RenderSupport, ClassLevelOperationsOnTheCurrentContext) {
    // No driver exists yet, so no context is current. Assembling reports this with an error of its
    // own, clearing with a TypeError.
    EXPECT_EQ(errorText([] { RenderSupport::assembleAgal("mov op, va0\n", "mov oc, v0\n"); }),
              "MissingContextError: SceneDriver context is missing");
    EXPECT_EQ(errorText([] { RenderSupport::clear(); }).substr(0, 9), "TypeError");

    RecordingDriver gpu;
    RenderSupport::clear(0xCCFF8000, 0.5);
    const auto* clear = gpu.context().last("clear");
    ASSERT_NE(clear, nullptr);
    // The bytes FF, 80 and 00 become 1, 128 / 255 and 0. Alpha comes from the second argument; the
    // colour's top byte CC is ignored.
    EXPECT_EQ(clear->args[0].toNumber(), 1.0);
    EXPECT_EQ(clear->args[1].toNumber(), 128 / 255.0);
    EXPECT_EQ(clear->args[2].toNumber(), 0.0);
    EXPECT_EQ(clear->args[3].toNumber(), 0.5);
    EXPECT_EQ(clear->args[4].toNumber(), 1.0);

    RenderSupport::setBlendFactors(false, "add");
    EXPECT_EQ(gpu.context().blendFactors(),
              std::make_pair(std::string("sourceAlpha"), std::string("destinationAlpha")));
    EXPECT_EQ(errorText([] { RenderSupport::setBlendFactors(true, "glow"); }),
              "ArgumentError: Invalid blend mode");

    auto program = RenderSupport::assembleAgal("m44 op, va0, vc1 \n", "mov oc, v0 \n");
    EXPECT_NE(program, nullptr);
    EXPECT_EQ(gpu.context().count("createProgram"), 1);
    // Passing a program in makes assembleAgal use and return that one, so no second program is
    // created.
    EXPECT_EQ(RenderSupport::assembleAgal("m44 op, va0, vc1 \n", "mov oc, v0 \n", program), program);
    EXPECT_EQ(gpu.context().count("createProgram"), 1);
}

TEST(RenderSupport, RenderTargetsTakeTheScissorFromTheTexturesPixels) {
    RecordingDriver gpu(512, 256);
    RenderSupport support;
    support.setOrthographicProjection(0, 0, 512, 256);
    auto target = scene_test::solidTexture(64, 32);
    support.pushClipRect({0, 0, 256, 128});
    gpu.context().clearCalls();
    support.setRenderTarget(target);
    // The projection still spans 512 x 256 but now falls on 64 x 32 pixels, so half of each side
    // is 32 and 16.
    EXPECT_EQ(gpu.scissors(), std::vector<std::string>({"(x=0, y=0, w=32, h=16)"}));
    EXPECT_EQ(gpu.context().renderTarget(), target->base());
    support.setRenderTarget(nullptr);
    EXPECT_EQ(gpu.context().renderTarget(), nullptr);
    EXPECT_EQ(gpu.scissors().back(), "(x=0, y=0, w=256, h=128)");
}

TEST(RenderSupport, ARenderErrorCaughtMidFrameLeavesTheSupportAsTheTreeFoundIt) {
    using scene::display::Sprite;
    using Pair = std::pair<std::shared_ptr<Sprite>, std::shared_ptr<Sprite>>;
    RecordingDriver gpu(512, 256);
    Rectangle clip(0, 0, 50, 50);
    struct Case {
        const char* what;
        // The sprite added to the stage and the one that holds the failing box.
        std::function<Pair()> make;
    } cases[] = {
        {"inside a clip",
         [&] {
             auto sprite = std::make_shared<Sprite>();
             sprite->setClipRect(&clip);
             return Pair(sprite, sprite);
         }},
        {"inside a filter's pass",
         [] {
             auto sprite = std::make_shared<Sprite>();
             sprite->setFilter(std::make_shared<filter_test::ProbeFilter>());
             return Pair(sprite, sprite);
         }},
        {"under a blend mode, two levels down",
         [] {
             auto outer = std::make_shared<Sprite>();
             outer->setBlendMode("add");
             auto inner = std::make_shared<Sprite>();
             inner->setRotation(0.5);
             outer->addChild(inner);
             return Pair(outer, inner);
         }},
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<scene::display::Stage>(512, 256);
        const auto [top, holder] = c.make();
        top->setX(30);
        holder->addChild(std::make_shared<scene_test::FailingBox>(20, 20));
        // Added before the failing sprite, so it has already been batched when the box throws.
        stage->addChild(std::make_shared<Quad>(10, 10));
        stage->addChild(top);

        RenderSupport support;
        support.nextFrame();
        support.setOrthographicProjection(0, 0, 512, 256);
        const Matrix projection = support.projectionMatrix();
        EXPECT_EQ(errorText([&] { stage->render(support, 1.0); }), "Error: the box failed") << c.what;

        EXPECT_EQ(support.clipRectDepth(), 0) << c.what;
        EXPECT_TRUE(same(support.modelViewMatrix(), 1, 0, 0, 1, 0, 0)) << c.what;
        // Checked after the matrix itself, because a pop that succeeded would replace the current
        // matrix.
        EXPECT_NE(errorText([&] { support.popMatrix(); }), "no error") << c.what << ": nothing left pushed";
        EXPECT_EQ(support.blendMode(), "normal") << c.what;
        EXPECT_EQ(support.renderTarget(), nullptr) << c.what;
        EXPECT_TRUE(support.projectionMatrix().equals(projection)) << c.what;
        // The context holds a target and a scissor of its own, so restoring the support's fields
        // alone is not enough.
        EXPECT_EQ(gpu.context().renderTarget(), nullptr) << c.what;
        EXPECT_FALSE(gpu.context().scissorRectangle().has_value()) << c.what;
    }
}
