// What the student sees of the account popups, drawn for a person to look at:
// the login popup under a failure prompt, the registration form mid-slide,
// and the personal centre of a user whose picture came from the account
// server. Written to build/screenshots/account-*.png.
#include "../AccountTestKit.h"

#include "account/view/PersonalCenterPopup.h"
#include "account/view/RegisterView.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/Texture.h"
#include "shell/assets/EmbeddedAsset.h"
#include "ui/controls/TextInput.h"

#include <filesystem>

using account::view::LoginPopup;
using account::view::PersonalCenterPopup;
using model::data::UserData;
using popups::view::PopupViewAbstract;

namespace {

constexpr int kAccountShotWidth = 1024, kAccountShotHeight = 768; // half the logical stage

// Lays the main background under the popups before the test body runs, so the pictures show them
// on the bench and not on black.
class AccountPicture : public accounttest::AccountFixture {
  protected:
    AccountPicture() : AccountFixture(kAccountShotWidth, kAccountShotHeight) {
        auto picture = shell::assets::EmbeddedAsset::get("main_bg_png")
                           ->newInstance()
                           .asNative<platform::display::Bitmap>();
        auto texture = scene::textures::Texture::fromBitmap(*picture, true, true, 1, "bgra", true);
        // Covers the logical stage of 2048 by 1536. Each step is two less than the tile, so
        // neighbours overlap by two and leave no gap: a tile 258 wide would stand at 0, 256, 512
        // and so on. The texture must be larger than two in both directions, or the loops would
        // not advance.
        for (double x = 0; x < 2048; x += texture->width() - 2)
            for (double y = 0; y < 1536; y += texture->height() - 2) {
                auto tile = std::make_shared<scene::display::Image>(texture);
                tile->setX(x);
                tile->setY(y);
                under->addChildAt(tile, 0);
            }
    }
    // Copies what the context has drawn, so frames() must run after the last change and before
    // this call. The test fails only if the file can't be written; no picture is compared with an
    // earlier one.
    void shoot(const std::string& name) {
        platform::display::BitmapData shot(kAccountShotWidth, kAccountShotHeight, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / name).string()));
    }
};

TEST_F(AccountPicture, TheLoginUnderAFailurePromptTheRegistrationMidSlideAndThePersonalCentre) {
    auto login = PopupViewAbstract::create<LoginPopup>();
    login->knockDoor();
    login->addToDisplayList();
    login->form()->textInput1->setText("ann@example");
    login->form()->textInput2->setText("Passw0rd9");
    frames(3);
    // The handler is called directly, without a click. "ann@example" has no dot after the @, so
    // validation stops the login and puts up the prompt wanted in the picture.
    login->textInputPassWordOkButtonTriggered("ann@example", "Passw0rd9");
    frames(3);
    EXPECT_EQ(standing(), "prompt:" + text("your_email_is_wrong") + "+face");
    shoot("account-login-failure.png");

    runtime.advanceTime(1001);
    login->leftButtonTriggeredCallback1();
    // Stops the clock partway through the slide. The bounds below make sure that the form has
    // entered the popup without leaving its left edge, so the picture can't show an empty or
    // finished state unnoticed.
    runtime.advanceTime(150);
    frames(2);
    EXPECT_GT(login->registerView()->x(), 0);
    EXPECT_LT(login->registerView()->x(), login->bgW);
    shoot("account-register-slide.png");
    login->removeFromDisplayList();

    // The picture comes the way the header loads it after a sign-in.
    serve("ok");
    auto user = UserData::getInstance();
    user->setUsername("student01");
    user->setNickname("Ann");
    user->setEmail("ann@example.com");
    user->setGender(2);
    user->setGroupname("初二");
    user->setRank("学徒");
    user->setSchoolname("No. 1 School");
    user->setZhiwei(text("teacher"));
    user->setUsericon(server.url("/face.png"));
    UserData::isLogin = true;
    header->changeState(user, true);
    // The face is loaded over the network, so the popup is created only after the load has ended
    // and the bitmap is there to be drawn.
    ASSERT_TRUE(netUntil([&] { return header->loadsRunning() == 0; }));
    ASSERT_TRUE(user->userIconBitmapData());
    auto centre = PopupViewAbstract::create<PersonalCenterPopup>();
    centre->knockDoor();
    centre->addToDisplayList();
    frames(4);
    shoot("account-personal-centre.png");
}

} // namespace
