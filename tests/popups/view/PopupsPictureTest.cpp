// What the student sees of the modal items, drawn for a person to look at:
// the header over the tiled bench with a popup open (title, left and right
// buttons), and apart an alert with OK and Cancel, a prompt with the failure
// face and one with the spinner. Written to build/screenshots/popups-*.png.
#include "../PopupsTestKit.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "popups/view/HeaderView.h"
#include "popups/view/Loading.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/Texture.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseButton.h"
#include "ui/PixelProbe.h"

#include <cmath>
#include <filesystem>

using popups::view::PopupViewAbstract;
using popups::view::alert::AlertIconAssets;
using popups::view::alert::AlertViewAbstract;
using popups::view::alert::PromptsAlertView;

namespace {

constexpr int kShotWidth = 1024, kShotHeight = 768; // half the logical stage

// A popup with fixed wording for the picture. The base initialize() runs before the three setters,
// so the title and both button labels are given to a popup that has already been set up.
class SavePopupLook : public PopupViewAbstract {
  protected:
    void initialize() override {
        PopupViewAbstract::initialize();
        setTitleTextFieldText("Save experiment");
        setLeftButtonLabel("Back");
        setRightButtonLabel("Close");
    }
};

class PopupsPicture : public popupstest::PopupsFixture {
  protected:
    PopupsPicture() : PopupsFixture(kShotWidth, kShotHeight) {}

    // Runs three frames, copies the rendered back buffer into an opaque bitmap of the same size,
    // and saves it as a PNG. The folder is "screenshots" beside the bundle directory and is made
    // when absent. A failed write is recorded by EXPECT_TRUE without stopping the test, so the
    // caller still gets the bitmap and can check its pixels.
    platform::display::BitmapData shoot(const std::string& name) {
        frames(3);
        platform::display::BitmapData shot(kShotWidth, kShotHeight, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / name).string()));
        return shot;
    }
};

TEST_F(PopupsPicture, TheHeaderOverTheBenchWithAPopupOpen) {
    tileBench();
    auto header = std::make_shared<popups::view::HeaderView>();
    under->addChild(header);
    auto popup = PopupViewAbstract::create<SavePopupLook>();
    popup->addToDisplayList();
    const auto shot = shoot("popups-header-and-popup.png");

    // The header's band, the popup's title band and its panel differ from the bench.
    const uint32_t benchColour = ui_test::rgb(shot, 20, 700);
    // Stage units are twice the shot's pixels, so a quarter of the header's height in pixels is
    // the middle of its band.
    EXPECT_NE(ui_test::rgb(shot, 700, header->background()->height() / 4), benchColour);
    // Pixel column 512 is stage x 1024, the middle. The row lies 20 stage units below the popup's
    // top edge, and the next check looks 600 units below it.
    EXPECT_NE(ui_test::rgb(shot, 512, (popup->y() + 20) / 2), benchColour);
    EXPECT_NE(ui_test::rgb(shot, 512, (popup->y() + 600) / 2), benchColour);
}

TEST_F(PopupsPicture, AnAlertAndTwoPromptsApart) {
    // A plain quad over the whole 2048 by 1536 stage gives the pixel checks one known colour to
    // differ from.
    auto backdrop = std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440);
    under->addChild(backdrop);
    auto alert = AlertViewAbstract::create<AlertViewAbstract>("Delete experiment");
    alert->updateBodyTextField("The experiment will be deleted.");
    alert->setX(80);
    alert->setY(500);
    auto failed = AlertViewAbstract::create<PromptsAlertView>();
    failed->updateBodyTextField("Network error");
    failed->updateBodyDisplayObject(AlertIconAssets::failureFace());
    failed->setX(800);
    failed->setY(555);
    auto waiting = AlertViewAbstract::create<PromptsAlertView>();
    waiting->updateBodyTextField("Signing in...");
    waiting->updateBodyDisplayObject(AlertIconAssets::loading());
    waiting->setX(1300);
    waiting->setY(555);
    // The braced list needs a single element type, and the alert and the prompts are held by
    // different pointer types, so each is cast to their common base.
    for (const auto& box : {std::static_pointer_cast<scene::display::DisplayObject>(alert),
                            std::static_pointer_cast<scene::display::DisplayObject>(failed),
                            std::static_pointer_cast<scene::display::DisplayObject>(waiting)})
        top->addChild(box);
    const auto shot = shoot("popups-alert-and-prompts.png");

    const uint32_t backdropColour = 0x2b3440;
    const auto& ok = alert->okButtonInstance();
    // Samples the OK button at half its width but just 5 units below its top edge, near the rim
    // and not at mid-height. The box's position is added first, because the button's x and y are
    // relative to the box.
    EXPECT_NE(ui_test::rgb(shot, (80 + ok->x() + ok->width() / 2) / 2, (500 + ok->y() + 5) / 2),
              backdropColour);
    // A prompt is 350 wide, so 175 is its middle. The first sample is pixel (487, 287) after
    // integer halving, and the second is (737, 287).
    EXPECT_NE(ui_test::rgb(shot, (800 + 175) / 2, (555 + 20) / 2), backdropColour);
    EXPECT_NE(ui_test::rgb(shot, (1300 + 175) / 2, (555 + 20) / 2), backdropColour);
}

} // namespace
