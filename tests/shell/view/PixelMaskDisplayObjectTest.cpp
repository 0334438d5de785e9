// The pixel mask on a real OpenGL ES context (headless): a red square masked by
// a disc, read back from the back buffer after each frame.
#include "shell/view/PixelMaskDisplayObject.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Error.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "scene/textures/RenderTexture.h"
#include "scene/textures/Texture.h"
#include "support/ManualRuntime.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

using scene::core::SceneDriver;
using scene::display::Image;
using scene::display::Quad;
using shell::view::PixelMaskDisplayObject;

namespace {

// Both colours carry full alpha, in the ARGB order.
constexpr uint32_t RED = 0xFFFF0000, BLACK = 0xFF000000;

// An opaque disc of radius 14 in the middle of a clear 32 x 32 picture.
std::shared_ptr<Image> disc() {
    // The centre is at 15.5, halfway between pixels 15 and 16. Pixel (16, 16) is well inside; (2,
    // 2) is 13.5 away on both axes, and 364.5 exceeds 196, so it stays clear.
    auto bitmap = std::make_shared<platform::display::BitmapData>(32, 32, true, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) < 14 * 14)
                bitmap->setPixel32(x, y, 0xFFFFFFFF);
    return std::make_shared<Image>(scene::textures::Texture::fromBitmapData(bitmap));
}

// Sets up a driver on a headless context with a 64 by 32 stage. Tests build a masked square,
// change it, and read pixels after each rendered frame.
class PixelMaskTest : public testing::Test {
  protected:
    PixelMaskTest() {
        // The setting is static, so it is made before the driver exists and taken back in the
        // destructor for the tests that follow.
        SceneDriver::setHandleLostContext(true);
        auto native = scene_test::nativeStage(64, 32);
        // With a black stage, a place where nothing is drawn reads as BLACK.
        native->setColor(0x000000);
        driver = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), native, nullptr, stage3D);
        // Runs the work the host has queued before the driver starts.
        host->runPending();
        driver->start();
    }
    ~PixelMaskTest() override {
        // The driver goes first, while the setting it was created under still holds.
        driver.reset();
        SceneDriver::setHandleLostContext(false);
    }

    // A red 32 x 32 square in a mask object at the stage's origin.
    std::shared_ptr<PixelMaskDisplayObject> masked(bool animated = true) {
        auto object = std::make_shared<PixelMaskDisplayObject>(-1, animated);
        square = std::make_shared<Quad>(32, 32, 0xFF0000);
        object->addChild(square);
        driver->stage()->addChild(object);
        return object;
    }
    // Renders exactly one frame and then reads the back buffer, so a change made before the call
    // is seen in its result.
    gputest::Readback frame() {
        driver->nextFrame();
        return gputest::Readback(*stage3D->context3D());
    }

    // Declared first, so it exists before the host and the driver and is destroyed after them.
    test::ManualRuntime runtime;
    std::unique_ptr<platform::display3d::ManualStage3DHost> host = test::HeadlessGl::makeHost();
    std::shared_ptr<platform::display3d::Stage3D> stage3D =
        std::make_shared<platform::display3d::Stage3D>(*host);
    std::shared_ptr<SceneDriver> driver;
    std::shared_ptr<Quad> square;
};

} // namespace

TEST_F(PixelMaskTest, TheChildrenShowOnlyWhereTheMaskIsOpaqueOrInvertedOnlyWhereItIsClear) {
    auto object = masked();
    EXPECT_TRUE(gputest::sameColour(frame()(2, 2), RED)) << "a plain container without a mask";

    object->setMask(disc());
    auto pixels = frame();
    EXPECT_TRUE(gputest::sameColour(pixels(16, 16), RED));
    EXPECT_TRUE(gputest::sameColour(pixels(2, 2), BLACK)) << "outside the disc";
    EXPECT_TRUE(gputest::sameColour(pixels(40, 16), BLACK));

    object->setInverted(true);
    pixels = frame();
    EXPECT_TRUE(gputest::sameColour(pixels(16, 16), BLACK));
    EXPECT_TRUE(gputest::sameColour(pixels(2, 2), RED));

    object->setMask(nullptr);
    // Taking the mask away also lets go of its render texture.
    EXPECT_EQ(object->renderTexture(), nullptr);
    EXPECT_TRUE(gputest::sameColour(frame()(16, 16), RED)) << "plain again at the very next frame";
}

TEST_F(PixelMaskTest, ANotAnimatedPictureIsReusedUntilARefreshOrANewContext) {
    auto object = masked(false);
    object->setMask(disc());
    EXPECT_TRUE(gputest::sameColour(frame()(16, 16), RED));

    // Moved after the first masked frame: the old picture stays.
    square->setX(-24);
    EXPECT_TRUE(gputest::sameColour(frame()(16, 16), RED));

    // Keeps whatever is printed during the context loss out of the test's own output.
    testing::internal::CaptureStdout();
    stage3D->simulateContextLoss();
    // The order matters: this frame runs while the context is lost, the host then handles its
    // queued work, and the next frame draws the picture anew.
    driver->nextFrame();
    host->runPending();
    testing::internal::GetCapturedStdout();
    auto pixels = frame();
    EXPECT_TRUE(gputest::sameColour(pixels(16, 16), BLACK)) << "drawn again with the square moved away";
    // Moved by -24, the 32-wide square covers x 0 to 8. Pixel (4, 16) lies in that strip and
    // inside the disc.
    EXPECT_TRUE(gputest::sameColour(pixels(4, 16), RED));
}

TEST_F(PixelMaskTest, TheRenderTexturesTakeTheMasksTruncatedSize) {
    auto object = masked();
    auto mask = std::make_shared<Quad>(99.7, 40.2);
    object->setMask(mask);
    ASSERT_TRUE(object->renderTexture());
    EXPECT_EQ(object->renderTexture()->width(), 99);
    EXPECT_EQ(object->renderTexture()->height(), 40);

    // Holding the old texture keeps its address in use, so a different pointer really means a new
    // texture.
    auto before = object->renderTexture();
    object->setInverted(false);
    EXPECT_NE(object->renderTexture(), before) << "the same value still rebuilds";
}

TEST_F(PixelMaskTest, AMaskWithoutSizeIsRefusedAndWithoutTexturesNothingIsDrawn) {
    auto object = masked();
    try {
        // A sprite with nothing in it measures 0 x 0.
        object->setMask(std::make_shared<scene::display::Sprite>());
        FAIL() << "no error";
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "Mask must have dimensions. Current dimensions are 0x0.");
    }
    // After the refusal the children are hidden, unlike in an object that never had a mask.
    EXPECT_TRUE(gputest::sameColour(frame()(16, 16), BLACK));
}
