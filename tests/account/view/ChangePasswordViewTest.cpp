// The settings popup's change-password page: both passwords hidden behind a
// switch each, every character a password may hold accepted in both, the two
// texts handed to the account command as typed, the form emptied on leaving,
// and a picture of the page in the settings popup for a person to look at
// (build/screenshots/account-change-password.png).
#include "../AccountTestKit.h"

#include "account/view/ChangePasswordView.h"
#include "account/view/SettingPopup.h"
#include "account/view/component/ShowPasswordToggleButton.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseToggleButton.h"
#include "tween/TweenEngine.h"
#include "ui/controls/TextInput.h"

#include <filesystem>

using account::view::ChangePasswordView;
using account::view::SettingPopup;
using model::data::UserData;
using popups::view::PopupViewAbstract;

namespace {

// The bodies of the change-password command's notification, in order.
class PasswordsSent : public shell::mvc::Mediator {
  public:
    PasswordsSent() : Mediator("PasswordsSent") {}
    std::vector<std::string> listNotificationInterests() override {
        // This is the sole interest, so the handler can store bodies without looking at the note's
        // name.
        return {shell::AppStr::CHANGE_PASSWORD_COMMAND};
    }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        bodies.push_back(note->getBody());
    }
    std::vector<accounttest::Value> bodies;
};

// Registers the recording mediator before a page exists, so no submission can be missed.
class ChangePasswordViewTest : public accounttest::AccountFixture {
  protected:
    ChangePasswordViewTest() : AccountFixture(1024, 768) {
        // The engine is shared between tests; a reset keeps tweens left by an earlier one from
        // running on here.
        tween::TweenEngine::reset();
        sent = std::make_shared<PasswordsSent>();
        shell::mvc::Facade::getInstance()->registerMediator(sent);
    }
    // The focus gets one frame to settle before the characters are sent. The result is that of
    // type(), so callers assert it to tell undelivered typing from refused characters.
    bool typeInto(ui::controls::TextInput& input, const char* text) {
        input.setFocus();
        frames();
        return type(text);
    }
    std::shared_ptr<PasswordsSent> sent;
};

} // namespace

TEST_F(ChangePasswordViewTest, BothPasswordsAreHiddenTakeAnyCharacterAndGoToTheCommandAsTyped) {
    auto page = std::make_shared<ChangePasswordView>();
    top->addChild(page);
    frames(2);
    // The reference stays valid after the page leaves the stage, because `page` still owns it.
    auto& form = *page->form();
    ASSERT_TRUE(form.toggle1 && form.toggle2) << "a show switch on each";
    EXPECT_TRUE(form.textInput1->displayAsPassword());
    EXPECT_TRUE(form.textInput2->displayAsPassword());
    // The login's account input, which has no switch, is 850 wide; the 100 missing here make room
    // for the switch.
    EXPECT_EQ(form.textInput1->width(), 750);
    EXPECT_EQ(form.okButton->label().value_or(""), text("submit"));

    ASSERT_TRUE(typeInto(*form.textInput1, "Old&*()_-/pw"));
    EXPECT_EQ(form.textInput1->text(), "Old&*()_-/pw") << "the old password takes what the new one may hold";
    // 18 characters are typed and the last two, "23", are cut off.
    ASSERT_TRUE(typeInto(*form.textInput2, "new^&*()_-/pass123"));
    EXPECT_EQ(form.textInput2->text(), "new^&*()_-/pass1") << "16 at most";

    // The order matters: the first press sends the texts while they are there, removal empties
    // both inputs, and the second press, on a page off the stage, sends two empty strings.
    form.okButton->dispatchEventWith(scene::events::Event::TRIGGERED);
    page->removeFromParent();
    EXPECT_EQ(form.textInput1->text(), "");
    EXPECT_EQ(form.textInput2->text(), "");
    form.okButton->dispatchEventWith(scene::events::Event::TRIGGERED);

    ASSERT_EQ(sent->bodies.size(), 2u);
    const std::pair<const char*, const char*> expected[] = {{"Old&*()_-/pw", "new^&*()_-/pass1"}, {"", ""}};
    // The first pair shows the texts unchanged, symbols included and cut at 16; the second shows
    // that empty passwords are passed on too.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& body = sent->bodies[i];
        EXPECT_EQ(body.get("oldpassword").toString(), expected[i].first);
        EXPECT_EQ(body.get("newpassword").toString(), expected[i].second) << "sent without checks";
    }
}

TEST_F(ChangePasswordViewTest, ThePageInTheSettingsPopupAsTheStudentSeesIt) {
    tileBench();
    UserData::isLogin = true;
    auto settings = PopupViewAbstract::create<SettingPopup>();
    settings->knockDoor();
    settings->addToDisplayList();
    // Calls the popup's button handler directly; this creates the page and starts its slide, so
    // changePasswordView is read only after the frames below.
    settings->buttonTriggered(settings->changePasswordButton.get());
    for (int i = 0; i < 30; ++i) // past the 0.4 s slide
        frames();
    auto page = settings->changePasswordView;
    ASSERT_NE(page, nullptr);
    // The page is centred by the width of a button and not by its own: with bgW 1000 and a button
    // of 850 it would stand at 75.
    EXPECT_EQ(page->x(), settings->bgW / 2 - PopupViewAbstract::BUTTON_WIDTH / 2);
    EXPECT_EQ(page->y(), settings->titleBgHeight + 40);
    auto& form = *page->form();
    form.textInput1->setText("Passw0rd9");
    form.textInput2->setText("NewPass-2024");
    auto& show = *form.toggle2->showPasswordButton;
    // Dispatching the event runs the listeners but does not flip the button, so the test does
    // both, in the order of a real press. The listener still sees the old, unselected state and
    // must show the text from that.
    show.dispatchEventWith(scene::events::Event::TRIGGERED);
    show.setIsSelected(true); // the toggle flips after its listeners
    frames(3);
    EXPECT_FALSE(form.textInput2->displayAsPassword());

    platform::display::BitmapData shot(1024, 768, false, 0xFF000000);
    stage3D->context3D()->drawToBitmapData(shot);
    const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        platform::display::ImageCodec::writePng(shot, (folder / "account-change-password.png").string()));
    settings->removeFromDisplayList();
}
