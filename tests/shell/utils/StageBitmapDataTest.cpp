#include "shell/utils/StageBitmapData.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Error.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "support/gpu/HeadlessGl.h"
#include "ui/controls/ScrollContainer.h"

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

// A 1536-unit-high stage on a back buffer of 256 x 192 pixels under the
// 2048-unit stage.
class StageBitmapDataTest : public testing::Test {
  protected:
    StageBitmapDataTest() {
        stage.setStageWidth(AppStr::W);
        stage.setStageHeight(1536);
        AppStr::H = 1536;
    }
    ~StageBitmapDataTest() override { AppStr::H = savedH; }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host = test::HeadlessGl::makeHost();
    std::shared_ptr<platform::display3d::Stage3D> stage3D =
        std::make_shared<platform::display3d::Stage3D>(*host);
    std::shared_ptr<scene::core::SceneDriver> driver = scene_test::driverOn(*host, stage3D, 256, 192);
    scene::display::Stage& stage = *driver->stage();
    const int savedH = AppStr::H;
};

} // namespace

TEST_F(StageBitmapDataTest, SizesFollowTheLogicalStageAndThePictureIsDrawnIntoThemAside) {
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
}

// The picture shows what is clipped where the window shows it: a clipped
// sprite and a scrolling list at the right edge of the stage (as the toolbox
// stands) are drawn into the small picture, each inside its clip only.
TEST_F(StageBitmapDataTest, ClippedContentIsDrawnWhereItStands) {

    // A sprite clipped to the band right of x 1574, holding a quad wider than the band.
    auto clipped = std::make_shared<scene::display::Sprite>();
    clipped->setX(1574);
    clipped->setY(112);
    const platform::geom::Rectangle band(0, 0, 474, 600);
    clipped->setClipRect(&band);
    auto blue = std::make_shared<scene::display::Quad>(2048, 2048, 0x0000FF);
    blue->setX(-1000);
    clipped->addChild(blue);
    stage.addChild(clipped);
    // A scrolling list below it, its content clipped by its own view port.
    auto list = std::make_shared<ui::controls::ScrollContainer>();
    list->setX(1574);
    list->setY(800);
    list->setWidth(474);
    list->setHeight(600);
    auto red = std::make_shared<scene::display::Quad>(474, 2000, 0xFF0000);
    list->addChild(red);
    stage.addChild(list);
    list->validate();

    auto thumbnail = StageBitmapData::getStageBitmapData(0.15);
    const auto at = [&](double x, double y) {
        return thumbnail->getPixel32(static_cast<int>(x * 0.15), static_cast<int>(y * 0.15));
    };
    EXPECT_LE(channelDistance(at(1800, 400), 0xFF0000FF), 1) << "inside the sprite's clip";
    EXPECT_EQ(at(1400, 400), 0xFFFFFFFFu) << "left of the sprite's clip";
    EXPECT_LE(channelDistance(at(1800, 1100), 0xFFFF0000), 1) << "inside the list";
    EXPECT_EQ(at(1800, 1480), 0xFFFFFFFFu) << "below the list";
}
