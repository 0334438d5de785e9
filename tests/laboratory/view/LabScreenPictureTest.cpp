// The laboratory screen as the student sees it, drawn for a person to look at:
// the header over the tiled bench, the blackboard, the toolbox at the right
// edge and the tool bar, once on the first tab with the display toggles open
// and once on the second tab with the diagram grid open. Written to build/screenshots/labscreen-*.png.
#include "../LabScreenKit.h"

#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/model/ConfigProxy.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "popups/view/HeaderView.h"
#include "scene/textures/AssetClass.h"
#include "shell/assets/EmbeddedAsset.h"
#include "ui/PixelProbe.h"

#include <filesystem>

namespace {

using physics::view::CircuitDiagramView;
using physics::view::SettingToolView;
using physics::view::equipment_tool::EquipmentToolView;

constexpr int kShotWidth = 1024, kShotHeight = 768; // half the logical stage

class LabScreenPicture : public labscreentest::LabScreenFixture {
  protected:
    LabScreenPicture() : LabScreenFixture(kShotWidth, kShotHeight) {
        tileBench();
        // The screen's parts in the screen's order and places.
        screen = std::make_shared<scene::display::Sprite>();
        auto backdrop = std::make_shared<scene::display::Quad>(2048, 1536, 0xFFFFFF);
        backdrop->setAlpha(0);
        screen->addChild(backdrop);
        blackboard = std::make_shared<CircuitDiagramView>();
        blackboard->setY(shell::AppStr::HEADER_VIEW_HEIGHT + 30);
        screen->addChild(blackboard);
        toolbox = EquipmentToolView::create();
        toolbox->setHeight(1536);
        toolbox->setX(1574);
        toolbox->setY(shell::AppStr::HEADER_VIEW_HEIGHT);
        screen->addChild(toolbox);
        bar = std::make_shared<SettingToolView>();
        screen->addChild(bar);
        const platform::geom::Rectangle clip(0, 0, 2048, 1536);
        screen->setClipRect(&clip);
        under->addChild(screen);
        under->addChild(std::make_shared<popups::view::HeaderView>());
        // What the controller hands over at start-up.
        model::model::ConfigProxy config;
        toolbox->tabBar->setDataProvider(config.getEquipmentToolTabBarCollection());
        bar->setEyeDataProvider(config.getEyeData());
        bar->hideShareButton();
        bar->undoButtonAndRestoreButtonEnabled(true, false);
        frames(3);
    }
    void tapOn(const scene::display::DisplayObject& object, double x, double y) {
        const auto p = stagePoint(object, x, y);
        press(p.x, p.y);
        release(p.x, p.y);
    }
    platform::display::BitmapData shoot(const std::string& name) {
        frames(3);
        platform::display::BitmapData shot(kShotWidth, kShotHeight, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / name).string()));
        return shot;
    }

    std::shared_ptr<scene::display::Sprite> screen;
    std::shared_ptr<CircuitDiagramView> blackboard;
    std::shared_ptr<EquipmentToolView> toolbox;
    std::shared_ptr<SettingToolView> bar;
};

TEST_F(LabScreenPicture, TheScreenOnEachTabWithItsOverlaysOpen) {
    tapOn(*bar->eyeButon, bar->eyeButon->width() / 2, bar->eyeButon->height() / 2);
    ASSERT_EQ(bar->eyeAlertView->parent(), bar.get());
    const auto basic = shoot("labscreen-basic-tab.png");
    const uint32_t benchColour = ui_test::rgb(basic, 600, 600);
    EXPECT_NE(ui_test::rgb(basic, (1574 + 237) / 2, (112 + 400) / 2), benchColour); // the first list
    EXPECT_NE(ui_test::rgb(basic, 100 / 2, (142 + 100) / 2), benchColour);          // the blackboard
    const auto eye = bar->eyeAlertView->getBounds(under.get());
    EXPECT_NE(ui_test::rgb(basic, (eye.x + eye.width / 2) / 2, (eye.y + 60) / 2), benchColour);

    toolbox->tabBar->setSelectedIndex(1);
    toolbox->showSeniorNavi();
    tapOn(*blackboard->currentCircuitDiagramBg, 40, 40);
    wait(0.6);
    ASSERT_EQ(bar->eyeAlertView->parent(), nullptr);
    ASSERT_TRUE(blackboard->isOpen);
    const auto senior = shoot("labscreen-senior-tab.png");
    const auto grid = blackboard->optionalCircuitDiagram->getBounds(under.get());
    EXPECT_NE(ui_test::rgb(senior, (grid.x + 90) / 2, (grid.y + 55) / 2), benchColour);
}

} // namespace
