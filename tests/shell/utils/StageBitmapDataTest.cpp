#include "shell/utils/StageBitmapData.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Error.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

using shell::AppStr;
using shell::utils::StageBitmapData;

namespace {

int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

} // namespace

TEST(StageBitmapData, SizesFollowTheLogicalStageAndThePictureIsDrawnIntoThemAside) {
    auto host = test::HeadlessGl::makeHost();
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
    // A back buffer of 256 x 192 pixels under the 2048-unit stage.
    auto driver = scene_test::driverOn(*host, stage3D, 256, 192);
    auto& stage = *driver->stage();
    stage.setStageWidth(AppStr::W);
    stage.setStageHeight(1536);
    const int savedH = AppStr::H;
    AppStr::H = 1536;
    // The left half red; the right half stays clear and shows the white fill.
    stage.addChild(std::make_shared<scene::display::Quad>(1024, 1536, 0xFF0000));

    // What the window shows stays as it is: the picture is drawn aside.
    auto* context = stage3D->context3D().get();
    context->clear(0, 1, 0, 1);
    auto thumbnail = StageBitmapData::getStageBitmapData(0.15);
    platform::display::BitmapData shown(4, 4, false);
    context->drawToBitmapData(shown);
    EXPECT_EQ(shown.getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_EQ(thumbnail->width(), 307);
    EXPECT_EQ(thumbnail->height(), 230);
    EXPECT_LE(channelDistance(thumbnail->getPixel32(10, 10), 0xFFFF0000), 1);
    EXPECT_LE(channelDistance(thumbnail->getPixel32(150, 220), 0xFFFF0000), 1);
    EXPECT_EQ(thumbnail->getPixel32(160, 10), 0xFFFFFFFFu);

    auto half = StageBitmapData::getStageBitmapData();
    EXPECT_EQ(half->width(), 1024);
    EXPECT_EQ(half->height(), 768);

    AppStr::H = 1152;
    auto wide = StageBitmapData::getStageBitmapData(0.15);
    EXPECT_EQ(wide->width(), 307);
    EXPECT_EQ(wide->height(), 172);
    AppStr::H = savedH;
}
