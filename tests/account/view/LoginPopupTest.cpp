// The login popup and its form: the validation rules, typing into the inputs
// (what restrict and maxChars let through), the show/hide switch, inputs
// emptied on leaving the stage, the registration slide and its return, the
// refresh before a showing, the forgot-password link and the social hook.
#include "../AccountTestKit.h"

#include "account/view/RegisterView.h"
#include "account/view/component/ShowPasswordToggleButton.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/net/navigateToURL.h"
#include "scene/events/Event.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseToggleButton.h"
#include "support/model/ModelFixture.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using account::view::LoginPopup;
using account::view::component::TextInputPassWord;
using popups::view::PopupViewAbstract;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// The rules need only the locale's texts, so these cases run without a popup.
class LoginValidation : public test::ModelFixture {};

// The result is the account's text, a line break and the password's text. A wrong password alone
// therefore starts with the break, a wrong account alone has none, and an empty string means that
// both passed.
TEST_F(LoginValidation, JoinsTheTextsOfTheFailedRules) {
    auto& locale = shell::Locale::getInstance();
    auto t = [&](const char* key) { return locale.getProperty(key); };
    // An account with an @ must go on to a complete address, so "a@b" and "a@b." fail, while one
    // without is judged by its start: "-ab" passes and ".abc" does not. For passwords, length is
    // not the whole rule: "ab123" fails with 5 characters and "abcdef!" passes with 7, yet
    // "ab-cd-ef-gh!" fails with 12.
    const struct {
        const char* account;
        const char* password;
        std::string expected;
    } cases[] = {
        {"abc", "abc1234", ""},
        {"ann@example.com", "Passw0rd9", ""},
        {"stu_dent-01", "Passw0rd9", ""},
        {"-ab", "Passw0rd9", ""},
        {"ab c!", "Passw0rd9", ""}, // a user name passes on its first character
        {"a@b", "abc1234", t("your_email_is_wrong")},
        {"a@b.", "abc1234", t("your_email_is_wrong")},
        {".abc", "abc1234", t("your_email_is_wrong")},
        {"", "", t("please_enter_your_email") + "\n" + t("please_enter_your_password")},
        {"abc", "ab123", "\n" + t("your_password_is_wrong")},
        {"abc", "abcdef!", ""},
        {"abc", "ab-cd-ef-gh!", "\n" + t("your_password_is_wrong")},
        {"", "ab12", t("please_enter_your_email") + "\n" + t("your_password_is_wrong")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginPopup::validate(c.account, c.password), c.expected)
            << c.account << " / " << c.password;
}

class LoginPopupTest : public accounttest::AccountFixture {
  protected:
    // knockDoor() comes before the popup is added, as it refreshes the content for the coming
    // showing; the two frames then lay it out, so that positions and sizes can be read.
    std::shared_ptr<LoginPopup> open() {
        auto popup = PopupViewAbstract::create<LoginPopup>();
        popup->knockDoor();
        popup->addToDisplayList();
        frames(2);
        return popup;
    }
    // False means that the typing was not delivered; characters refused by the input show only in
    // its text.
    bool typeInto(ui::controls::TextInput& input, const char* text) {
        input.setFocus();
        frames();
        return type(text);
    }
};

TEST_F(LoginPopupTest, TheInputsLetThroughWhatTheRulesAcceptWithinTheirLengths) {
    auto popup = open();
    auto& form = *popup->form();
    // The 28 characters that remain are fewer than the 30 allowed, so the five missing ones were
    // refused for what they are and not cut off by length.
    ASSERT_TRUE(typeInto(*form.textInput1, "stu_dent-01@mail.example.com&*( /"));
    EXPECT_EQ(form.textInput1->text(), "stu_dent-01@mail.example.com")
        << "30 at most, & * ( / and blanks refused";
    // 19 characters are typed. The first 11, blank and symbols included, leave room for five
    // digits, so "678" is lost.
    ASSERT_TRUE(typeInto(*form.textInput2, "pa ss_-&*()12345678"));
    EXPECT_EQ(form.textInput2->text(), "pa ss_-&*()12345") << "anything, 16 at most";
    EXPECT_EQ(form.textInput1->width(), 850);
    EXPECT_EQ(form.textInput2->width(), 750) << "the second input makes room for its switch";
    EXPECT_EQ(form.textInput1->height(), 60);
    EXPECT_EQ(form.okButton->defaultSkin()->height(), 90);
}

TEST_F(LoginPopupTest, TheSwitchShowsThePasswordInClearWhileSelected) {
    auto popup = open();
    auto& form = *popup->form();
    ASSERT_TRUE(form.toggle2);
    // Only the password has a switch; the account is always readable and its toggle stays null.
    EXPECT_FALSE(form.toggle1);
    auto& button = *form.toggle2->showPasswordButton;
    EXPECT_TRUE(form.textInput2->displayAsPassword());
    EXPECT_EQ(button.label(), text("show"));
    // Dispatching runs the listeners without flipping the button, so the flip is done by hand
    // afterwards. The listener has to act on the state before the press, and the label names what
    // the next press will do.
    button.dispatchEventWith(scene::events::Event::TRIGGERED);
    button.setIsSelected(!button.isSelected()); // the toggle flips after its listeners
    EXPECT_FALSE(form.textInput2->displayAsPassword());
    EXPECT_EQ(button.label(), text("hide"));
    button.dispatchEventWith(scene::events::Event::TRIGGERED);
    button.setIsSelected(!button.isSelected());
    EXPECT_TRUE(form.textInput2->displayAsPassword());
    EXPECT_EQ(button.label(), text("show"));
}

// Uses the bare form with no callback set, so a press on OK has nobody to go to and must simply
// return.
TEST_F(LoginPopupTest, LeavingTheStageEmptiesTheFormAndOkWithoutHandlerDoesNothing) {
    auto form = std::make_shared<TextInputPassWord>("a", "b");
    top->addChild(form);
    form->textInput1->setText("ann");
    form->textInput2->setText("secret");
    form->okButton->dispatchEventWith(scene::events::Event::TRIGGERED);
    form->removeFromParent();
    EXPECT_EQ(form->textInput1->text(), "");
    EXPECT_EQ(form->textInput2->text(), "");
    // Coming back must not restore the old texts. The frames also lay the form out again, so that
    // its reported size can be checked: hh ends at the lower edge of the OK button.
    top->addChild(form);
    frames(2);
    EXPECT_EQ(form->textInput1->text(), "");
    EXPECT_EQ(form->ww, 850);
    EXPECT_EQ(form->hh, form->okButton->y() + form->okButton->defaultSkin()->height());
}

TEST_F(LoginPopupTest, InvalidInputStaysInThePopupWithAFailurePrompt) {
    auto popup = open();
    popup->textInputPassWordOkButtonTriggered("a@b", "Passw0rd9");
    EXPECT_EQ(standing(), "prompt:" + text("your_email_is_wrong") + "+face");
    EXPECT_NE(popup->parent(), nullptr);
    // undefined means that no such notification was recorded, so the invalid account did not reach
    // the login command.
    EXPECT_TRUE(recorder->last(shell::AppStr::LOGIN_COMMAND).isUndefined());
    // The account may appear in the trace, but the password must not turn up in anything the test
    // recorded.
    EXPECT_THAT(traces, Contains(HasSubstr("a@b")));
    EXPECT_THAT(everythingSaid(), Not(HasSubstr("Passw0rd9")));
}

TEST_F(LoginPopupTest, TheRegistrationSlidesInAndBackAndARefreshShowsTheLoginAgain) {
    auto popup = open();
    const double bgW = popup->bgW;
    const auto& body = popup->bodyScrollContainer;
    // The resting place of the login body, centred in the popup; both the way back and the refresh
    // have to return to it.
    const double home = bgW / 2 - body->width() / 2;
    popup->leftButtonTriggeredCallback1();
    auto view = popup->registerView();
    ASSERT_TRUE(view);
    const double centre = bgW / 2 - view->width() / 2; // its width when the slide starts
    EXPECT_EQ(view->name(), "_registerView");
    EXPECT_EQ(view->parent(), popup->contentDisplayObjectContainer.get());
    EXPECT_EQ(popup->titleTextField->text(), text("register"));
    // The slide is looked at after 200 ms, when the view must be strictly between the right edge
    // and the centre, and again after 500 ms in total, when it must have arrived and the login
    // body must stand just outside the left edge.
    runtime.advanceTime(200);
    frames();
    EXPECT_LT(view->x(), bgW);
    EXPECT_GT(view->x(), centre) << "mid-slide";
    runtime.advanceTime(300);
    frames();
    EXPECT_DOUBLE_EQ(view->x(), centre);
    EXPECT_DOUBLE_EQ(body->x(), -body->width());

    popup->backButtonTriggeredCallback();
    runtime.advanceTime(500);
    frames();
    EXPECT_DOUBLE_EQ(view->x(), bgW);
    EXPECT_DOUBLE_EQ(body->x(), home);
    EXPECT_EQ(popup->titleTextField->text(), text("login"));

    // Opens the registration again and leaves at once, with the slide barely begun and a text
    // typed.
    popup->leftButtonTriggeredCallback1();
    EXPECT_EQ(popup->registerView(), view) << "one registration view";
    view->form()->textInput1->setText("typed");
    popup->removeFromDisplayList();
    popup->knockDoor();
    popup->addToDisplayList();
    // The clock has not moved since the popup was shown again, so these positions were set
    // directly by the refresh and not reached by a slide.
    EXPECT_DOUBLE_EQ(view->x(), bgW);
    EXPECT_DOUBLE_EQ(body->x(), home);
    EXPECT_EQ(popup->titleTextField->text(), text("login"));
    EXPECT_FALSE(popup->backButton()->visible());
    EXPECT_EQ(view->form()->textInput1->text(), "");
}

TEST_F(LoginPopupTest, TheForgotLinkOpensTheSetAddressAndNothingWithoutOne) {
    std::vector<std::string> opened;
    // Catches the address, the last argument, in place of starting a browser, and reports success.
    // The launcher it replaces is returned and put back at the end.
    auto old = platform::net::setBrowserLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    auto popup = open();
    popup->forgotLink()->dispatchEventWith(scene::events::Event::TRIGGERED);
    // No forum address is set yet, so the press leaves only a line in the trace.
    EXPECT_TRUE(opened.empty());
    EXPECT_THAT(traces, Contains(HasSubstr("forgot password")));

    // Singletons are dropped before the new setting is made, so that none keeps an address worked
    // out without it.
    shell::SingletonReset::resetAll();
    auto s = platform::system::Settings::current();
    s.forumHost = "https://forum.example.com/";
    platform::system::Settings::setCurrent(s);
    LoginPopup::openForgotPassword();
    ASSERT_EQ(opened.size(), 1u);
    // The host ends in a slash and the page follows directly, so the joined address has exactly
    // one between them.
    EXPECT_THAT(opened[0], HasSubstr("https://forum.example.com/member.php"));
    platform::net::setBrowserLauncher(old);
}

TEST_F(LoginPopupTest, HidingTheOpenLoginPopupClosesItOnce) {
    auto popup = open();
    auto placed = popup->form()->x();
    // The form is centred in the scrolling body by its own `ww`, not by the popup's width.
    EXPECT_DOUBLE_EQ(placed, popup->bodyScrollContainer->width() / 2 - popup->form()->ww / 2);
    // Static, so the caller needs no popup in hand; the open one is found and taken off its
    // parent.
    account::view::LoginPopup::hideLoginPopup();
    EXPECT_EQ(popup->parent(), nullptr);
    account::view::LoginPopup::hideLoginPopup(); // closed already: nothing
}

TEST_F(LoginPopupTest, InEnglishTheRegisterButtonIs150Wide) {
    shell::Locale::language = 2;
    // Created after the language is set, because the button's skin gets its width while the popup
    // is being built; no showing is needed to read it.
    auto popup = PopupViewAbstract::create<LoginPopup>();
    EXPECT_EQ(popup->leftButton()->defaultSkin()->width(), 150);
}

} // namespace
