// Whole frames through the render support: how the quads of a display tree
// become draw calls.
#include "platform/display3D/Context3D.h"
#include "platform/display3D/NullBackend.h"
#include "platform/events/Event.h"
#include "platform/lang/XML.h"
#include "scene/RenderTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/textures/TextureAtlas.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

using scene::core::RenderSupport;
using scene::display::Image;
using scene::display::Quad;
using scene::display::Sprite;
using scene::display::Stage;
using scene::textures::TextureAtlas;
using scene_test::RecordingDriver;
using scene_test::renderStage;

namespace {

// Four regions of one 128 x 64 sheet: two plain ones, one stored rotated, and one trimmed to 20 x
// 24 inside a 32 x 32 frame. The differing shapes reach the batch as vertex and texture
// coordinates, while the GPU texture stays the same.
const char* PASS_ATLAS_XML = R"(<TextureAtlas imagePath="atlas.png">
  <SubTexture name="a" x="0" y="0" width="32" height="32"/>
  <SubTexture name="b" x="32" y="0" width="32" height="32"/>
  <SubTexture name="rot" x="64" y="0" width="16" height="32" rotated="true"/>
  <SubTexture name="trim" x="0" y="32" width="20" height="24" frameX="-6" frameY="-4" frameWidth="32" frameHeight="32"/>
</TextureAtlas>)";

std::shared_ptr<TextureAtlas> makeAtlas() {
    return std::make_shared<TextureAtlas>(scene_test::solidTexture(128, 64),
                                          platform::lang::XML::parse(PASS_ATLAS_XML));
}

// One child of the tree in a state-change case.
struct Item {
    char texture; // 'A' a region of the atlas, 'B' another texture, 'Q' a plain quad
    // The defaults describe an untinted, opaque image, so a case spells out just what it changes.
    // Plain quads ignore the smoothing, since the loop below sets it on images alone.
    const char* smoothing = "bilinear";
    uint32_t color = 0xFFFFFF;
    double alpha = 1.0;
    const char* blendMode = "auto";
};

} // namespace

// Position, rotation, scale and region are worked into the vertices of each quad, so none of them
// forces a new draw call.
TEST(RenderPass, AThousandImagesOfOneAtlasAreOneDrawCall) {
    RecordingDriver gpu(512, 256);
    auto stage = std::make_shared<Stage>(512, 256);
    auto atlas = makeAtlas();
    auto layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    const char* names[] = {"a", "b", "rot", "trim"};
    for (int i = 0; i < 1000; ++i) {
        auto image = std::make_shared<Image>(atlas->getTexture(names[i % 4]));
        // A grid of 40 columns and 25 rows: the last image, i = 999, sits at x = 39 * 12 = 468 and
        // y = 24 * 9 = 216, inside the 512 x 256 stage.
        image->setX(i % 40 * 12);
        image->setY(i / 40 * 9);
        image->setRotation(i * 0.01);
        image->setScaleX(0.5 + i % 3 * 0.25);
        layer->addChild(image);
    }
    RenderSupport support;
    // Calls made while the scene was set up must not count towards the frame.
    gpu.context().clearCalls();
    renderStage(*stage, support);
    EXPECT_EQ(gpu.context().count("drawTriangles"), 1);
    EXPECT_EQ(support.drawCount(), 1);
    // Each image is a quad of two triangles, so 1000 images make 2000.
    EXPECT_EQ(gpu.drawnTriangles(), std::vector<int>({2000}));
    EXPECT_EQ(gpu.context().count("setTextureAt"), 2); // bound for the draw, unbound after it
}

// Each case lists children in drawing order and the triangles expected in each draw call. A batch
// ends where a child's state differs from that of the child before it.
TEST(RenderPass, AStateChangeSplitsTheBatchExactlyThere) {
    RecordingDriver gpu(512, 256);
    auto atlas = makeAtlas();
    auto other = scene_test::solidTexture(32, 32);
    struct Case {
        const char* what;
        std::vector<Item> items;
        // Two triangles per child, grouped by draw call. For A, A, B, A that is 4, 2, 2: the last
        // A cannot join the first batch, because the children must be drawn in order.
        std::vector<int> triangles;
    } cases[] = {
        {"regions of one atlas share", {{'A'}, {'A'}, {'A'}, {'A'}}, {8}},
        {"another GPU texture", {{'A'}, {'A'}, {'B'}, {'A'}}, {4, 2, 2}},
        {"smoothing", {{'A'}, {'A', "none"}, {'A', "none"}, {'A'}}, {2, 4, 2}},
        {"tint", {{'A'}, {'A', "bilinear", 0xFF0000}, {'A', "bilinear", 0x00FF00}, {'A'}}, {2, 4, 2}},
        {"alpha counts as tint", {{'A'}, {'A', "bilinear", 0xFFFFFF, 0.5}, {'A'}}, {2, 2, 2}},
        {"blend mode",
         {{'A'}, {'A', "bilinear", 0xFFFFFF, 1.0, "add"}, {'A', "bilinear", 0xFFFFFF, 1.0, "normal"}},
         {2, 2, 2}},
        {"plain quads of any colour and alpha share",
         {{'Q', "", 0xFF0000}, {'Q', "", 0x00FF00, 0.5}, {'Q'}},
         {6}},
        {"texture or none", {{'A'}, {'Q'}, {'A'}}, {2, 2, 2}},
    };
    const char* names[] = {"a", "b", "rot", "trim"};
    for (const Case& c : cases) {
        auto stage = std::make_shared<Stage>(512, 256);
        int n = 0;
        for (const Item& item : c.items) {
            std::shared_ptr<Quad> quad;
            if (item.texture == 'Q') {
                quad = std::make_shared<Quad>(10, 10, item.color);
            } else {
                // The counter moves on for atlas images alone, so neighbours show different
                // regions and still have to share a batch.
                auto image =
                    std::make_shared<Image>(item.texture == 'A' ? atlas->getTexture(names[n++ % 4]) : other);
                image->setSmoothing(item.smoothing);
                image->setColor(item.color);
                quad = image;
            }
            quad->setAlpha(item.alpha);
            quad->setBlendMode(item.blendMode);
            stage->addChild(quad);
        }
        // A new support for each case starts the draw count at zero and carries no batch state
        // over from the case before.
        RenderSupport support;
        gpu.context().clearCalls();
        renderStage(*stage, support);
        EXPECT_EQ(gpu.drawnTriangles(), c.triangles) << c.what;
        EXPECT_EQ(support.drawCount(), static_cast<int>(c.triangles.size())) << c.what;
    }
}

// Once its buffers have grown to fit the scene, rendering must make no heap allocation, even while
// images move and the batch state keeps changing.
TEST(RenderPass, AWarmFrameAllocatesNothing) {
    // A context that keeps no record of its calls, as in the application.
    platform::display3d::ManualStage3DHost host(
        [](std::string_view profile, platform::display3d::Stage3DHost& h) {
            // The recording context would allocate for every call it notes down and spoil the
            // count.
            return std::make_shared<platform::display3d::Context3D>(
                std::make_shared<platform::display3d::NullBackend>(), std::string(profile), &h);
        });
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    auto driver = scene_test::driverOn(host, stage3D, 512, 256);

    auto stage = std::make_shared<Stage>(512, 256);
    auto atlas = makeAtlas();
    auto clipped = std::make_shared<Sprite>();
    platform::geom::Rectangle clip(0, 0, 400, 200);
    clipped->setClipRect(&clip);
    stage->addChild(clipped);
    std::vector<std::shared_ptr<Image>> images;
    for (int i = 0; i < 300; ++i) {
        images.push_back(std::make_shared<Image>(atlas->getTexture(i % 2 ? "a" : "trim")));
        // Every third image is half transparent and every fiftieth uses additive blending, so the
        // frame breaks into many batches rather than one.
        images.back()->setAlpha(i % 3 ? 1.0 : 0.5);
        if (i % 50 == 0) images.back()->setBlendMode("add");
        clipped->addChild(images.back());
    }
    auto flat = std::make_shared<Sprite>();
    flat->addChild(std::make_shared<Quad>(20, 20, 0xFF0000));
    stage->addChild(flat);
    // Flattened after its child was added, so the frame also draws prepared geometry beside the
    // ordinary children.
    flat->flatten();

    RenderSupport support;
    // Two unmeasured frames let caches and buffers reach their size; the count is read after them.
    for (int frame = 0; frame < 2; ++frame)
        renderStage(*stage, support);
    const uint64_t before = testsupport::AllocationCounter::count();
    for (int frame = 0; frame < 3; ++frame) {
        // Each image moves by 1.5 to 7.5 and wraps at 500, so no frame repeats the one before. The
        // moves lie inside the measured span, so setting a position must not allocate either.
        for (size_t i = 0; i < images.size(); ++i)
            images[i]->setX(std::fmod(images[i]->x() + 1.5 + i % 7, 500));
        renderStage(*stage, support);
    }
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
    // Guards against an empty result: a frame that drew nothing would pass the allocation check as
    // well.
    EXPECT_GT(support.drawCount(), 2);
    driver.reset();
}

TEST(RenderPass, AWarmDriverFrameAllocatesNothing) {
    test::ManualRuntime runtime;
    platform::display3d::ManualStage3DHost host(
        [](std::string_view profile, platform::display3d::Stage3DHost& h) {
            return std::make_shared<platform::display3d::Context3D>(
                std::make_shared<platform::display3d::NullBackend>(), std::string(profile), &h);
        });
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    // Keeps whatever is printed while the driver is built and its context arrives out of the test
    // output.
    testing::internal::CaptureStdout();
    auto driver = std::make_shared<scene::core::SceneDriver>(&scene_test::emptyRootClass(), runtime.stage(),
                                                             nullptr, stage3D);
    // The context request is answered here, so the driver has its context before it is started.
    host.runPending();
    testing::internal::GetCapturedStdout();
    driver->start();
    auto atlas = makeAtlas();
    for (int i = 0; i < 50; ++i) {
        auto image = std::make_shared<Image>(atlas->getTexture(i % 2 ? "a" : "trim"));
        image->setX(i * 10);
        driver->stage()->addChild(image);
    }
    // Kept apart from the still images so that moving this one quad is enough to make each frame
    // new.
    auto moving = std::make_shared<Quad>(20, 20, 0xFF0000);
    driver->stage()->addChild(moving);
    // Frames as the loop makes them: the native stage's one "enterFrame" event;
    // the quad moves, or a frame with nothing new would draw nothing at all.
    auto enterFrame = std::make_shared<platform::events::Event>(platform::events::Event::ENTER_FRAME);
    auto frame = [&] {
        moving->setX(moving->x() + 1);
        // The clock takes an absolute time, so each frame adds 16 ms to the current one.
        runtime.clock().set(runtime.now() + 16);
        runtime.stage()->dispatchEvent(enterFrame);
    };
    // Two frames warm the driver up, as in the test above. The event was created beforehand and is
    // sent again each time, so the measured frames do not pay for it.
    frame();
    frame();
    const uint64_t before = testsupport::AllocationCounter::count();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
    // Two warm frames and three measured ones: all five were presented, so the zero above does not
    // come from skipped frames.
    EXPECT_EQ(host.presented(), 5);
}
