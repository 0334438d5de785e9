// The settings popup, its about page sliding in and the share popup with its
// stamped picture, drawn for a person to look at. Written to
// build/screenshots/settings-*.png.
#include "account/view/SettingPopup.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "popups/PopupsTestKit.h"
#include "popups/view/SharePopup.h"
#include "scene/display/Quad.h"
#include "tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

using account::view::SettingPopup;
using popups::view::PopupViewAbstract;

namespace {

class SettingsPicture : public popupstest::PopupsFixture {
  protected:
    SettingsPicture() : PopupsFixture(1024, 768) {
        // This runtime's clock starts anew: the slide must not wait for an
        // earlier test's time.
        tween::TweenEngine::reset();
        // A bench stand-in: the share picture must show something under the logo.
        auto bench = std::make_shared<scene::display::Quad>(2048, 1536, 0x3C6E8F);
        under->addChild(bench);
        auto lamp = std::make_shared<scene::display::Quad>(300, 300, 0xF5D142);
        lamp->setX(874);
        lamp->setY(500);
        under->addChild(lamp);
    }
    platform::display::BitmapData shoot(const std::string& name) {
        frames(2);
        platform::display::BitmapData shot(1024, 768, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / name).string()));
        return shot;
    }
};

} // namespace

TEST_F(SettingsPicture, SettingsAboutSlidingInAndTheSharePopup) {
    auto settings = PopupViewAbstract::create<SettingPopup>();
    settings->knockDoor();
    settings->addToDisplayList();
    auto main = shoot("settings-main.png");
    settings->buttonTriggered(settings->aboutUsButton.get());
    for (int i = 0; i < 12; ++i) // about a half of the 0.4 s slide at 60 frames a second
        frames();
    auto sliding = shoot("settings-about-sliding.png");
    EXPECT_NE(main.getPixel(512, 420), sliding.getPixel(512, 420)) << "the page has moved in";
    settings->removeFromDisplayList();

    auto share = PopupViewAbstract::create<popups::view::SharePopup>();
    share->cameraButtonTriggered(platform::lang::Value("QQ"));
    share->addToDisplayList();
    shoot("settings-share.png");
    // The stamped logo is in the picture: its blue plate covers the bench colour.
    EXPECT_NE(share->resultBitmapData->getPixel(512, 668), share->resultBitmapData->getPixel(512, 600));
}
