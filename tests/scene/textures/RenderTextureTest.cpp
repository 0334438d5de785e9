/*
 * Checks RenderTexture through the calls it makes on a recording context: target switches, clears,
 * draw calls and the render state it leaves behind. Drawing happens in bundles, opened by
 * drawBundled or by a single draw, and a persistent texture swaps between two GPU textures from
 * one bundle to the next. Several tests therefore compare the base pointer before and after to
 * count the swaps. Others make a bundle fail and check that target, clip stack and drawing flag
 * return to where they were.
 */
#include "scene/textures/RenderTexture.h"

#include "platform/display3D/Stage3D.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "scene/textures/ConcreteTexture.h"

#include <gtest/gtest.h>

using platform::geom::Matrix;
using platform::lang::Function;
using scene::textures::RenderTexture;
using scene_test::Box;
using scene_test::errorText;
using scene_test::RecordingDriver;

namespace {

std::shared_ptr<scene::display::Quad> quadAt(double x, double y) {
    auto quad = std::make_shared<scene::display::Quad>(10, 10, 0xFF0000);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

} // namespace

TEST(RenderTexture, RoundsTheGpuTextureUpToPowersOfTwoWhereTheContextNeedsIt) {
    // At scale 2, 100 x 50 points need 200 x 100 pixels, rounded up to 256 x 128; the projection
    // works in points and so spans 128 x 64. A scale of zero or below takes the content scale
    // instead. The "baseline" profile keeps the exact size.
    const struct {
        const char* profile;
        double contentScale, scale;
        double nativeWidth, nativeHeight;
        double projectionWidth, projectionHeight;
    } cases[] = {
        {"baselineConstrained", 1, 1, 128, 64, 128, 64},
        {"baselineConstrained", 1, 2, 256, 128, 128, 64},
        {"baselineConstrained", 2, -1, 256, 128, 128, 64},
        {"baselineConstrained", 2, 0, 256, 128, 128, 64},
        {"baseline", 1, 1, 100, 50, 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile << " " << c.contentScale << " " << c.scale);
        RecordingDriver gpu(400, 300, c.profile);
        // A stage 200 points wide on 400 pixels makes the content scale 2. It has to be set before
        // the texture is made, since its constructor picks the scale.
        gpu.driver->stage()->setStageWidth(static_cast<int>(400 / c.contentScale));
        RenderTexture texture(100, 50, true, c.scale);
        EXPECT_EQ(texture.width(), 100);
        EXPECT_EQ(texture.height(), 50);
        EXPECT_EQ(texture.root()->nativeWidth(), c.nativeWidth);
        EXPECT_EQ(texture.root()->nativeHeight(), c.nativeHeight);
        const Matrix& projection = texture.support().projectionMatrix();
        EXPECT_DOUBLE_EQ(projection.a, 2 / c.projectionWidth);
        // The y scale is negative because points count downwards while clip space counts upwards.
        EXPECT_DOUBLE_EQ(projection.d, -2 / c.projectionHeight);
    }
}

TEST(RenderTexture, ProbesForNonPowerOfTwoTargetsOncePerDriverAndNeverWhenConstrained) {
    {
        RecordingDriver gpu(400, 300, "baselineConstrained");
        RenderTexture texture(10, 10);
        EXPECT_EQ(gpu.context().count("createRectangleTexture"), 0);
    }
    RecordingDriver gpu;
    RenderTexture first(10, 10, false);
    RenderTexture second(30, 30, false);
    // The probe is a rectangle texture 2 wide and 3 high. Filtering on width 2 leaves out the
    // textures' own 10 and 30 wide ones, and a single "3" means the second texture reused the
    // first one's answer.
    const auto& calls = gpu.context().calls();
    std::vector<std::string> probe;
    for (const auto& call : calls)
        if (call.name == "createRectangleTexture" && call.args[0].toInt32() == 2)
            probe.push_back(call.args[1].toString());
    EXPECT_EQ(probe, std::vector<std::string>{"3"});
}

TEST(RenderTexture, ABundleSwitchesTheTargetClearsAndFlushesOnce) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64, false);
    // Creating the texture has already made calls, which are dropped so that the counts below
    // belong to the bundle.
    gpu.context().clearCalls();
    texture.draw(nullptr);
    EXPECT_TRUE(gpu.context().calls().empty());

    auto a = quadAt(0, 0), b = quadAt(20, 0), c = quadAt(40, 0);
    texture.drawBundled(Function::fromLambda([&] {
        EXPECT_TRUE(texture.isDrawing());
        texture.draw(a);
        texture.draw(b);
        texture.draw(c);
    }));
    EXPECT_FALSE(texture.isDrawing());
    EXPECT_EQ(gpu.context().count("setRenderToTexture"), 1);
    EXPECT_EQ(gpu.context().count("clear"), 1);
    // Three quads of two triangles each arrive as one draw call of 6, so they were batched
    // together.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>{6});
    EXPECT_EQ(gpu.context().renderTarget(), nullptr);
}

TEST(RenderTexture, APersistentTextureCopiesTheLastResultUnderEachNewBundle) {
    RecordingDriver gpu;
    for (bool persistent : {true, false}) {
        SCOPED_TRACE(persistent);
        RenderTexture texture(64, 64, persistent);
        auto box = Box::make();
        std::vector<const void*> bases;
        // The box itself issues no draw call, so any call counted here is the copy of the previous
        // result. The first bundle has nothing to copy.
        std::vector<size_t> copies;
        for (int bundle = 0; bundle < 3; ++bundle) {
            gpu.context().clearCalls();
            texture.draw(box);
            bases.push_back(texture.base().get());
            copies.push_back(gpu.drawnTriangles().size());
        }
        EXPECT_EQ(copies, persistent ? (std::vector<size_t>{0, 1, 1}) : (std::vector<size_t>{0, 0, 0}));
        if (persistent) {
            EXPECT_NE(bases[0], bases[1]);
            // Two GPU textures take turns, so the third bundle lands on the first one again.
            EXPECT_EQ(bases[0], bases[2]);
        } else {
            EXPECT_EQ(bases[0], bases[1]);
        }
    }
}

TEST(RenderTexture, DrawPlacesTheObjectByTheMatrixAloneOrWhereItStandsInItsParent) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64);
    std::vector<scene_test::RenderRecord> log;
    auto box = Box::make(10, 10, "box");
    box->log = &log;
    box->setX(50);
    box->setScaleX(2);
    box->setBlendMode("add");

    // A matrix passed in replaces the box's own x of 50 and scaleX of 2 instead of being combined
    // with them. Without one, the box's transformation matrix is used. Its blend mode applies
    // either way.
    Matrix matrix;
    matrix.translate(5, 6);
    texture.draw(box, &matrix, 0.5);
    texture.draw(box);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].modelView.toString(), matrix.toString());
    EXPECT_EQ(log[0].alpha, 0.5);
    EXPECT_EQ(log[0].blendMode, "add");
    EXPECT_EQ(log[1].modelView.toString(), box->transformationMatrix().toString());
}

TEST(RenderTexture, ABundleInsideABundleIsRefusedAndTheOuterOneGoesOn) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64);
    const void* before = texture.base().get();
    std::string inner;
    texture.drawBundled(Function::fromLambda([&] {
        // The error is caught inside the outer block, so that bundle can go on and draw its quad.
        inner = errorText([&] { texture.drawBundled(Function::fromLambda([] {})); });
        texture.draw(quadAt(0, 0));
    }));
    EXPECT_EQ(inner, "IllegalOperationError: A drawing bundle is already open");
    EXPECT_FALSE(texture.isDrawing());
    // A second swap would have brought the old base back, so a different pointer here shows that
    // the refused bundle swapped nothing. The next draw then returns to it.
    EXPECT_NE(texture.base().get(), before) << "one swap only";
    gpu.context().clearCalls();
    texture.draw(quadAt(0, 0));
    EXPECT_EQ(texture.base().get(), before);
}

// The bundle is closed on the way out of the exception: the target returns to the back buffer, the
// clip stack empties and the quad batched before the throw is still drawn, as 2 triangles.
TEST(RenderTexture, AFailingBlockClosesTheBundleAndPassesTheErrorOn) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64);
    EXPECT_EQ(errorText([&] {
                  texture.drawBundled(Function::fromLambda([&] {
                      texture.draw(quadAt(0, 0));
                      throw platform::lang::Error("boom");
                  }));
              }),
              "Error: boom");
    EXPECT_FALSE(texture.isDrawing());
    EXPECT_EQ(gpu.context().renderTarget(), nullptr);
    EXPECT_EQ(texture.support().clipRectDepth(), 0);
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>{2}) << "what was batched is drawn";
}

TEST(RenderTexture, ADrawThatCannotTargetTheTextureLeavesNothingPushed) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64, false);
    // Disposing the GPU texture makes the switch to it fail. Trying twice shows that a failed
    // attempt leaves no clip rectangle or drawing flag for the next one to trip over.
    texture.root()->dispose();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_NE(errorText([&] { texture.draw(quadAt(0, 0)); }), "no error");
        EXPECT_FALSE(texture.isDrawing());
        EXPECT_EQ(texture.support().clipRectDepth(), 0);
        EXPECT_EQ(gpu.context().renderTarget(), nullptr);
        EXPECT_FALSE(gpu.context().scissorRectangle().has_value());
    }
}

TEST(RenderTexture, WithoutAContextBundlesAndClearFailBeforeAnythingChanges) {
    RecordingDriver gpu;
    RenderTexture texture(64, 64);
    const void* before = texture.base().get();
    platform::display3d::ManualStage3DHost host;
    // A driver whose context never came.
    auto bare = std::make_shared<scene::core::SceneDriver>(
        &scene_test::emptyRootClass(), scene_test::nativeStage(64, 64), nullptr,
        std::make_shared<platform::display3d::Stage3D>(host));
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { texture.draw(Box::make()); },
             [&] { texture.drawBundled(Function::fromLambda([] {})); },
             [&] { texture.clear(); },
         })
        EXPECT_EQ(errorText(attempt), "MissingContextError: SceneDriver context is missing");
    // The same base shows that the check comes before the swap.
    EXPECT_EQ(texture.base().get(), before);
    EXPECT_FALSE(texture.isDrawing());
    // Makes the working driver current again before the locals are destroyed, as the bare driver
    // goes before the texture does.
    gpu.driver->makeCurrent();
}
