// The stage drawn into a bitmap by a real OpenGL ES context (headless): the
// stage area fills the back buffer whatever its logical size.
#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Error.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

using platform::display::BitmapData;
using scene::display::Quad;

TEST(StagePixels, DrawToBitmapDataFillsTheBackBufferWithTheStageArea) {
    auto host = test::HeadlessGl::makeHost();
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
    auto driver = scene_test::driverOn(*host, stage3D, 64, 32);
    auto& stage = *driver->stage();
    // Twice the back buffer in logical units: the red quarter covers 32 x 16 pixels.
    stage.setStageWidth(128);
    stage.setStageHeight(64);
    stage.setColor(0x0000FF);
    stage.addChild(std::make_shared<Quad>(64, 32, 0xFF0000));

    auto shot = stage.drawToBitmapData();
    ASSERT_EQ(shot->width(), 64);
    ASSERT_EQ(shot->height(), 32);
    EXPECT_TRUE(gputest::sameColour(shot->getPixel32(30, 14), 0xFFFF0000));
    EXPECT_EQ(shot->getPixel32(34, 18) >> 24, 0u) << "uncovered pixels stay clear";

    auto opaque = stage.drawToBitmapData(nullptr, false);
    EXPECT_TRUE(gputest::sameColour(opaque->getPixel32(34, 18), 0xFF0000FF)) << "the stage colour";

    // A given bitmap is drawn into and handed back.
    auto given = std::make_shared<BitmapData>(16, 8, true, 0xFFFFFFFF);
    EXPECT_EQ(stage.drawToBitmapData(given), given);
    EXPECT_TRUE(gputest::sameColour(given->getPixel32(2, 2), 0xFFFF0000));
}

TEST(StagePixels, DrawToBitmapDataWithoutADriverIsTheNullObjectError) {
    scene::display::Stage stage(10, 10);
    try {
        stage.drawToBitmapData();
        FAIL() << "no error";
    } catch (const platform::lang::TypeError& e) {
        EXPECT_EQ(e.errorID(), 1009);
    }
}
