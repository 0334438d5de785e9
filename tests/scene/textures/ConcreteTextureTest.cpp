#include "TextureTestKit.h"

#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/utils/ByteArray.h"
#include "scene/errors/MissingContextError.h"
#include "scene/textures/ConcreteTexture.h"

using namespace texturetest;
using platform::lang::Function;
using platform::lang::Value;
using scene::textures::ConcreteTexture;

namespace {

// The size goes both to the GPU texture and to the wrapper, which have to agree. The scale is left
// at its default.
std::shared_ptr<ConcreteTexture> potTexture(Scene& scene, int w, int h, bool mipMapping,
                                            bool premultiplied = true) {
    return std::make_shared<ConcreteTexture>(scene.context().createTexture(w, h, "bgra", false), "bgra", w, h,
                                             mipMapping, premultiplied);
}

} // namespace

// A null base will do, as the sizes come from the constructor's numbers alone: 128 x 64 pixels at
// scale 2 are 64 x 32 points. A scale of zero or below falls back to 1.
TEST(ConcreteTexture, SizesInPointsAndPixels) {
    ConcreteTexture scaled(nullptr, "bgra", 128, 64, false, true, false, 2);
    EXPECT_EQ(scaled.width(), 64);
    EXPECT_EQ(scaled.height(), 32);
    EXPECT_EQ(scaled.nativeWidth(), 128);
    EXPECT_EQ(scaled.root(), &scaled);
    EXPECT_EQ(scaled.frame(), nullptr);
    EXPECT_EQ(ConcreteTexture(nullptr, "bgra", 4, 4, false, true, false, 0).scale(), 1.0);
    EXPECT_EQ(ConcreteTexture(nullptr, "bgra", 4, 4, false, true, false, -3).scale(), 1.0);
}

// The upload keeps the texture's 128 x 64 whatever the bitmap's size. A 100 x 50 source leaves
// transparent pixels from column 100 and row 50 on; a 200 x 100 source loses what lies beyond
// (127, 63). The caller's bitmap is not disposed.
TEST(ConcreteTexture, BitmapOfAnotherSizeIsPaddedOrCut) {
    Scene scene;
    auto texture = potTexture(scene, 128, 64, false);
    texture->uploadBitmapData(*filled(100, 50, 0xFFFF0000));
    ASSERT_EQ(scene.gpu().uploads.size(), 1u);
    const auto& padded = scene.gpu().uploads[0];
    EXPECT_EQ(padded.width, 128);
    EXPECT_EQ(padded.height, 64);
    EXPECT_EQ(padded.pixel(99, 49), 0xFFFF0000u);
    EXPECT_EQ(padded.pixel(100, 0), 0u);
    EXPECT_EQ(padded.pixel(0, 50), 0u);

    auto big = filled(200, 100, 0xFF0000FF);
    big->setPixel32(127, 63, 0xFF00FF00);
    texture->uploadBitmapData(*big);
    EXPECT_EQ(scene.gpu().uploads[1].pixel(127, 63), 0xFF00FF00u);
    EXPECT_TRUE(texture->dataUploaded());
    EXPECT_FALSE(big->disposed());
}

TEST(ConcreteTexture, MipLevelsOfSquareAndNonSquareTextures) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels; // level 0 first
    };
    // Both sides halve per level and stop at 1 while the other is still larger, so 8 x 2 goes on
    // to 4 x 1, 2 x 1 and 1 x 1. A texture that starts with a side of 1 gets level 0 alone.
    const Case cases[] = {
        {256, 256, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {8, 1, {{8, 1}}},
        {1, 4, {{1, 4}}},
    };
    for (const Case& c : cases) {
        // A new Scene per case starts the upload list empty, so its indices match the mip levels.
        Scene scene;
        potTexture(scene, c.w, c.h, true)->uploadBitmapData(*filled(c.w, c.h, 0xFF336699));
        const auto& uploads = scene.gpu().uploads;
        ASSERT_EQ(uploads.size(), c.levels.size()) << c.w << " x " << c.h;
        for (size_t k = 0; k < uploads.size(); ++k) {
            EXPECT_EQ(uploads[k].level, int(k));
            EXPECT_EQ(uploads[k].width, c.levels[k].first);
            EXPECT_EQ(uploads[k].height, c.levels[k].second);
        }
    }
}

TEST(ConcreteTexture, ThinMipLevelsShowNoStalePixels) {
    // 8 x 2: the height reaches 0 at level 2 while the width does not. Each level
    // must show the picture at its own scale, not what the level before left.
    Scene scene;
    auto bitmap = filled(8, 2, 0xFFFF0000);
    // Left half red, right half blue: level 1 is 4 x 1 and must still show red at x = 0 and blue
    // at x = 3.
    bitmap->fillRect({4, 0, 4, 2}, 0xFF0000FF);
    potTexture(scene, 8, 2, true)->uploadBitmapData(*bitmap);
    const auto& uploads = scene.gpu().uploads;
    ASSERT_EQ(uploads.size(), 4u);
    EXPECT_EQ(uploads[1].pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(uploads[1].pixel(3, 0), 0xFF0000FFu);
    // Levels 2 and 3 cover half a pixel row: what is there is at most half
    // covered, never the opaque red or blue of level 1.
    for (int level : {2, 3})
        EXPECT_LT(uploads[level].pixel(0, 0) >> 24, 0xFFu) << "level " << level;
    EXPECT_LT(uploads[2].pixel(1, 0) >> 24, 0xFFu);
}

TEST(ConcreteTexture, RectangleTextureTakesOneLevel) {
    Scene scene;
    auto texture = std::make_shared<ConcreteTexture>(
        scene.context().createRectangleTexture(30, 20, "bgra", false), "bgra", 30, 20, false, true);
    texture->uploadBitmapData(*filled(30, 20, 0xFF00FF00));
    ASSERT_EQ(scene.gpu().uploads.size(), 1u);
    EXPECT_EQ(scene.gpu().uploads[0].width, 30);
    // The first call proves that it throws, so the try block after it needs no failure branch and
    // only compares the message.
    EXPECT_THROW(texture->uploadAtfData(*bgraAtf(1, 1, 0)), platform::lang::Error);
    try {
        texture->uploadAtfData(*bgraAtf(1, 1, 0));
    } catch (const platform::lang::Error& e) {
        EXPECT_STREQ(e.what(), "This texture type does not support ATF data");
    }
}

TEST(ConcreteTexture, AtfUploadCallsBackOnceReady) {
    Scene scene;
    auto texture = potTexture(scene, 2, 2, false, false);

    // With true instead of a function the upload has nobody to call back. Whatever it leaves
    // pending is run before the callbacks below are attached.
    texture->uploadAtfData(*bgraAtf(1, 1, 0xFF00FF00), 0, Value(true));
    EXPECT_TRUE(texture->dataUploaded());
    scene.host.runPending();

    Value received;
    texture->uploadAtfData(*bgraAtf(1, 1, 0xFF00FF00), 0,
                           Value(Function::fromLambda([&](Value t) { received = t; })));
    // A callback may take the texture as its argument or take nothing; both forms have to be
    // called.
    int plainCalls = 0;
    texture->uploadAtfData(*bgraAtf(1, 1, 0xFF00FF00), 0, Value(Function::fromLambda([&] { ++plainCalls; })));
    // The callback waits for the host's pending work and does not run inside uploadAtfData.
    EXPECT_TRUE(received.isUndefined());
    scene.host.runPending();
    EXPECT_EQ(received.asNative<ConcreteTexture>(), texture);
    EXPECT_EQ(plainCalls, 1);
    // Each handler removed itself before calling back.
    EXPECT_FALSE(texture->base()->hasEventListener("textureReady"));
}

TEST(ConcreteTexture, ClearPremultipliesOnlyBelowFullAlpha) {
    struct Case {
        bool premultiplied;
        uint32_t color;
        double alpha;
        float r, g, b, a;
    };
    // Premultiplying truncates to whole bytes: 255 * 0.5 = 127.5 becomes 127, hence 127 / 255. The
    // last case shows that the top byte of the colour, 0x80, is ignored and that only the alpha
    // argument counts.
    const Case cases[] = {
        {true, 0xFF0000, 0.5, 127 / 255.f, 0, 0, 0.5f},
        {false, 0xFF0000, 0.5, 1, 0, 0, 0.5f},
        {true, 0x80FFFFFF, 1.0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto texture = potTexture(scene, 4, 4, false, c.premultiplied);
        texture->clear(c.color, c.alpha);
        ASSERT_EQ(scene.gpu().clears.size(), 1u);
        const auto& clear = scene.gpu().clears[0];
        EXPECT_NE(clear.target, 0u);
        EXPECT_FLOAT_EQ(clear.rgba[0], c.r);
        EXPECT_FLOAT_EQ(clear.rgba[1], c.g);
        EXPECT_FLOAT_EQ(clear.rgba[2], c.b);
        EXPECT_FLOAT_EQ(clear.rgba[3], c.a);
        EXPECT_TRUE(texture->dataUploaded());
    }
}

TEST(ConcreteTexture, ClearKeepsTheRenderTargetItFound) {
    Scene scene;
    auto target = scene.context().createTexture(8, 8, "bgra", true);
    // Anti-aliasing is set to 4 so that the test notices a restore that brings back the target but
    // drops its settings.
    scene.context().setRenderToTexture(target, false, 4, 0);
    potTexture(scene, 4, 4, false)->clear(0x123456, 1);
    EXPECT_EQ(scene.context().renderTarget(), target);
    EXPECT_EQ(scene.context().renderTargetAntiAlias(), 4);

    scene.context().setRenderToBackBuffer();
    potTexture(scene, 4, 4, false)->clear();
    EXPECT_EQ(scene.context().renderTarget(), nullptr);
}

// The driver's exception must reach the caller, yet the earlier target has to be back by then. The
// texture counts as uploaded only after a clear that succeeded.
TEST(ConcreteTexture, FailedClearReportsAndRestoresTheTarget) {
    Scene scene;
    auto target = scene.context().createTexture(8, 8, "bgra", true);
    scene.context().setRenderToTexture(target);
    auto texture = potTexture(scene, 4, 4, false);
    scene.gpu().failClear = true;
    EXPECT_THROW(texture->clear(0xFF0000, 1), std::runtime_error);
    EXPECT_EQ(scene.context().renderTarget(), target);
    EXPECT_FALSE(texture->dataUploaded());
}

TEST(ConcreteTexture, ClearWithoutAContextIsMissingContext) {
    ConcreteTexture texture(nullptr, "bgra", 4, 4, false, true);
    EXPECT_THROW(texture.clear(), scene::errors::MissingContextError);
}

// Where context loss is not handled, the action is dropped and no listener is added. Elsewhere a
// second action replaces the first under a single registration: runs ends at 10, where 11 would
// mean that both ran and 20 that the second ran twice.
TEST(ConcreteTexture, RestoreActionRegistersOnceAndOnlyWhereLossIsHandled) {
    {
        Scene scene("baseline", false);
        auto texture = potTexture(scene, 4, 4, false);
        texture->setOnRestore([] {});
        EXPECT_FALSE(texture->onRestore());
        EXPECT_FALSE(scene.driver->hasEventListener("context3DCreate"));
    }
    Scene scene;
    auto texture = potTexture(scene, 4, 4, false);
    int runs = 0;
    texture->setOnRestore([&] { ++runs; });
    texture->setOnRestore([&] { runs += 10; });
    EXPECT_TRUE(texture->onRestore());
    scene.loseContext();
    EXPECT_EQ(runs, 10);
}

TEST(ConcreteTexture, LostContextMakesANewGpuTextureAndRunsTheAction) {
    Scene scene;
    auto texture = potTexture(scene, 4, 4, false);
    auto bitmap = filled(4, 4, 0xFF00FF00);
    // The texture holds the action, so the lambda captures a raw pointer. A shared pointer would
    // form a cycle and keep the texture alive for good.
    ConcreteTexture* root = texture.get();
    texture->setOnRestore([root, bitmap] { root->uploadBitmapData(*bitmap); });
    const auto oldBase = texture->base();
    scene.loseContext();
    ASSERT_EQ(scene.contexts.size(), 2u);
    EXPECT_NE(texture->base(), oldBase);
    EXPECT_TRUE(texture->base()->belongsTo(scene.context()));
    ASSERT_EQ(scene.gpu().uploads.size(), 1u);
    EXPECT_EQ(scene.gpu().uploads[0].pixel(0, 0), 0xFF00FF00u);
    // The action uploaded at once, so no clear was needed to give the new texture contents.
    EXPECT_TRUE(scene.gpu().clears.empty());
}

// An action that uploads nothing itself, such as one that starts loading a file, would leave the
// new texture undefined. It is cleared to alpha 0 instead, and the new base is again a rectangle
// texture.
TEST(ConcreteTexture, ActionThatOnlyStartsReloadingLeavesTransparentBlack) {
    Scene scene;
    auto rectangle = std::make_shared<ConcreteTexture>(
        scene.context().createRectangleTexture(30, 20, "bgra", false), "bgra", 30, 20, false, true);
    bool started = false;
    rectangle->setOnRestore([&] { started = true; });
    scene.loseContext();
    EXPECT_TRUE(started);
    EXPECT_NE(dynamic_cast<platform::display3d::RectangleTexture*>(rectangle->base().get()), nullptr);
    ASSERT_EQ(scene.gpu().clears.size(), 1u);
    EXPECT_EQ(scene.gpu().clears[0].rgba[3], 0.f);
    EXPECT_TRUE(rectangle->dataUploaded());
}

TEST(ConcreteTexture, DisposeFreesTheGpuTextureAndStopsRestoring) {
    Scene scene;
    auto texture = potTexture(scene, 4, 4, false);
    int runs = 0;
    texture->setOnRestore([&] { ++runs; });
    const size_t live = scene.gpu().liveTextures();
    texture->dispose();
    // The second dispose must do nothing: the live count drops by one, not two.
    texture->dispose();
    EXPECT_EQ(scene.gpu().liveTextures(), live - 1);
    EXPECT_FALSE(texture->onRestore());
    scene.loseContext();
    EXPECT_EQ(runs, 0);
}

TEST(ConcreteTexture, DestroyedTextureIsNotRestored) {
    Scene scene;
    int runs = 0;
    // The temporary is the only owner, so the texture dies at the end of this statement. Losing
    // the context afterwards must not reach it or its action.
    potTexture(scene, 4, 4, false)->setOnRestore([&] { ++runs; });
    scene.loseContext();
    EXPECT_EQ(runs, 0);
}
