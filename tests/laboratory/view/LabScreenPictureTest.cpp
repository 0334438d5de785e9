// The laboratory screen as the student sees it, drawn for a person to look at:
// the header over the tiled bench with a few apparatus, the blackboard, the
// toolbox at the right edge and the tool bar, once on the first tab with the display toggles open
// and once on the second tab with the diagram grid open. Written to build/screenshots/labscreen-*.png.
#include "../LabScreenKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/ApparatusTestKit.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "popups/view/HeaderView.h"
#include "scene/textures/AssetClass.h"
#include "shell/assets/EmbeddedAsset.h"
#include "ui/PixelProbe.h"

#include <filesystem>

namespace {

using laboratory::view::BodyView;
using laboratory::view::CircuitDiagramView;
using laboratory::view::SettingToolView;
using laboratory::view::equipment_tool::EquipmentToolView;

constexpr int kShotWidth = 1024, kShotHeight = 768; // half the logical stage

class LabScreenPicture : public labscreentest::LabScreenFixture {
  protected:
    LabScreenPicture() : LabScreenFixture(kShotWidth, kShotHeight) {
        addApparatusFont();
        tileBench();
        screen = std::make_shared<BodyView>();
        // As start-up does when it makes the screen.
        screen->setSolver(&solver);
        under->addChild(screen);
        under->addChild(std::make_shared<popups::view::HeaderView>());
        blackboard = screen->circuitDiagramView;
        toolbox = screen->equipmentToolView;
        bar = screen->settingToolView;
        // What the controller does once the screen is on the stage, and hands over at start-up.
        toolbox->setY(shell::AppStr::HEADER_VIEW_HEIGHT);
        model::proxy::ConfigProxy config;
        toolbox->tabBar->setDataProvider(config.getEquipmentToolTabBarCollection());
        bar->setEyeDataProvider(config.getEyeData());
        bar->hideShareButton();
        bar->undoButtonAndRestoreButtonEnabled(true, false);
        struct Placed {
            const char* classType;
            double x, y;
        } placed[] = {{"experimentalApparatus.Electricity::Battery", 120, 1050},
                      {"experimentalApparatus.Electricity::ElecLamp", 450, 900},
                      {"experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch", 300, 1250},
                      {"experimentalApparatus.Electricity::ElecAmpereMeter", 700, 1050}};
        for (const auto& p : placed) {
            auto shell = screen->addEquipmentShell(p.classType);
            shell->setX(p.x);
            shell->setY(p.y);
        }
        frames(3);
    }
    ~LabScreenPicture() override { screen->equipmentRemoveChildren(); }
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

    circuit::Elect_Update solver;
    std::shared_ptr<BodyView> screen;
    std::shared_ptr<CircuitDiagramView> blackboard;
    std::shared_ptr<EquipmentToolView> toolbox;
    std::shared_ptr<SettingToolView> bar;
};

TEST_F(LabScreenPicture, TheScreenOnEachTabWithItsOverlaysOpen) {
    tapOn(*bar->eyeButon, bar->eyeButon->width() / 2, bar->eyeButon->height() / 2);
    ASSERT_EQ(bar->eyeAlertView->parent(), bar.get());
    const auto basic = shoot("labscreen-basic-tab.png");
    const uint32_t benchColour = ui_test::rgb(basic, 600, 300); // clear of the apparatus and the pop-ups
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
