/*
 * Draws a red quad and a green image on a headless GL host, reads pixels back, loses the context
 * and reads them again after a frame on the new one. The same lambda does both checks, so the two
 * pictures are held to the same values.
 */
#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "support/ManualRuntime.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

using scene::core::SceneDriver;

TEST(SceneDriverPixels, AfterALostContextTheNextFrameShowsTheSamePicture) {
    test::ManualRuntime runtime;
    auto host = test::HeadlessGl::makeHost();
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
    auto native = scene_test::nativeStage(64, 32);
    native->setColor(0x000000);
    SceneDriver::setHandleLostContext(true);
    testing::internal::CaptureStdout();
    auto driver = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), native, nullptr, stage3D);
    host->runPending();
    driver->start();
    driver->stage()->addChild(std::make_shared<scene::display::Quad>(32, 32, 0xFF0000));
    auto image = std::make_shared<scene::display::Image>(scene_test::solidTexture(8, 8, 0xFF00FF00));
    image->setX(40);
    driver->stage()->addChild(image);

    // One point lies in the 32x32 quad, one in the 8x8 image, which covers x from 40 up to 48, and
    // one on the bare black stage.
    auto expectPicture = [&](const char* when) {
        const gputest::Readback pixels(*stage3D->context3D());
        EXPECT_TRUE(gputest::sameColour(pixels(10, 10), 0xFFFF0000)) << when;
        EXPECT_TRUE(gputest::sameColour(pixels(44, 4), 0xFF00FF00)) << when;
        EXPECT_TRUE(gputest::sameColour(pixels(60, 20), 0xFF000000)) << when;
    };
    driver->nextFrame();
    expectPicture("before the loss");

    stage3D->simulateContextLoss();
    // This frame falls in the gap between two contexts; runPending() then supplies the new one.
    // Its programs come back only when a frame draws with them.
    driver->nextFrame();
    host->runPending();
    EXPECT_FALSE(driver->hasProgram("QB_q"));
    driver->nextFrame();
    testing::internal::GetCapturedStdout();
    expectPicture("after the loss");
    EXPECT_TRUE(driver->hasProgram("QB_q"));

    driver.reset();
    SceneDriver::setHandleLostContext(false);
}
