// The popup mediator with the real popups and the real header mediator: each
// button's popup made once and reused (prepared only when it was not open),
// one usage event per press after the popup is open, the head button signed
// out and in, the login popup's platform buttons, sign-out with popups open,
// and the settings' change-password and log-out entries through to the header
// mediator and back.
#include "../AccountTestKit.h"

#include "account/mediator/PopupViewMediator.h"
#include "account/view/ChangePasswordView.h"
#include "account/view/PersonalCenterPopup.h"
#include "account/view/SettingPopup.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Object.h"
#include "platform/text/TextFormat.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "popups/view/TopLevelContainer.h"
#include "scene/events/Event.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/mvc/Notifier.h"
#include "tween/TweenEngine.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

#include <functional>

using account::mediator::PopupViewMediator;
using accounttest::Value;
using model::data::UserData;
using platform::lang::Object;
using popups::view::PopupViewAbstract;
using shell::AppStr;

namespace {

// Hears each usage event and notes which popups stood in the top layer then.
class UsageWatcher : public shell::mvc::Mediator {
  public:
    explicit UsageWatcher(std::shared_ptr<popups::view::TopLevelContainer> top)
        : Mediator("UsageWatcher"), mTop(std::move(top)) {}
    std::vector<std::string> listNotificationInterests() override { return {AppStr::SEND_ANALYTICS}; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        // The list of open popups is stored by value, so what was noted does not change when
        // popups are opened or closed later.
        heard.push_back({note->getBody().get("command").toString(), note->getBody().get("label").toString(),
                         mTop->getPopupViewAbstractArray()});
    }
    struct Heard {
        std::string command;
        std::string label;
        std::vector<std::shared_ptr<PopupViewAbstract>> open;
    };
    std::vector<Heard> heard;

  private:
    std::shared_ptr<popups::view::TopLevelContainer> mTop;
};

class PopupViewMediatorTest : public accounttest::AccountFixture {
  protected:
    PopupViewMediatorTest() {
        // Runs before this fixture makes popups, so no tween left by an earlier test runs on into
        // this one.
        tween::TweenEngine::reset();
        auto facade = shell::mvc::Facade::getInstance();
        platforms = std::make_shared<model::proxy::ThridPartyProxy>();
        facade->registerProxy(platforms); // lists the microblog in Chinese
        // The flag tells whether the app is installed. The order of these calls is the order of
        // the login popup's buttons: microblog, QQ, WeChat.
        platforms->addQQPlatform(true);
        platforms->addWeChatPlatform(false);
        popupMediator = std::make_shared<PopupViewMediator>();
        facade->registerMediator(popupMediator);
        // Shares the fixture's top layer, so it can see which popups are open at the moment of
        // each usage event.
        watcher = std::make_shared<UsageWatcher>(top);
        facade->registerMediator(watcher);
    }
    // Runs before the base fixture's destructor, while `top` still exists.
    ~PopupViewMediatorTest() override {
        // The popups are kept by the mediator; none may stay on the stage.
        for (const auto& popup : top->getPopupViewAbstractArray())
            popup->removeFromDisplayList();
    }
    // Two frames follow each notification, so the checks after a press see the stage once it has
    // moved on.
    void press(const std::string& name, Value body = Value::null()) {
        std::make_shared<shell::mvc::Notifier>()->sendNotification(name, std::move(body));
        frames(2);
    }
    // Signs in through the real header mediator, unlike the reuse test, which sets
    // `UserData::isLogin` directly.
    void signIn() {
        press(AppStr::LOGIN_SUCCESSFULLY, Value(Object::make({{"userid", Value(7)},
                                                              {"nickname", Value("Ann")},
                                                              {"username", Value("student01")},
                                                              {"errcode", Value(0)}})));
    }
    // Counts instead of looking for one match, so that a popup added twice shows as 2.
    int shown(const std::shared_ptr<PopupViewAbstract>& popup) const {
        int count = 0;
        for (const auto& open : top->getPopupViewAbstractArray())
            count += open == popup;
        return count;
    }

    std::shared_ptr<model::proxy::ThridPartyProxy> platforms;
    std::shared_ptr<PopupViewMediator> popupMediator;
    std::shared_ptr<UsageWatcher> watcher;
};

// What a button's popup shows that its preparation sets, and a way to change
// it while the popup stands, so a second preparation would show.
struct PopupCase {
    // The notification name to send; together with `signedIn` it decides which popup is expected.
    const char* button;
    bool signedIn;
    // Asked again after each press, since the popup does not exist before the first one and has to
    // be the same object later.
    std::function<std::shared_ptr<PopupViewAbstract>(const PopupViewMediator&)> popup;
    // Reads, as text, a value that the preparation writes.
    std::function<std::string(PopupViewAbstract&)> prepared;
    // Changes the value that `prepared` reads. If it is still changed after a press, the popup was
    // not prepared again; if it differs, it was.
    std::function<void(PopupViewAbstract&)> disturb;
    const char* command;
    const char* label;
};

std::string titleOf(PopupViewAbstract& popup) {
    return popup.titleTextField->text();
}
void retitle(PopupViewAbstract& popup) {
    popup.setTitleTextFieldText("changed while open");
}

} // namespace

TEST_F(PopupViewMediatorTest, EachButtonReusesItsPopupPreparesItOnlyWhenClosedAndReportsEachPress) {
    using popups::view::MyExperimentCreatePopup;
    using popups::view::MyExperimentPopup;
    // The rows run in order on one mediator. The head button leads to the login popup or the
    // personal centre depending on the sign-in, while the settings button opens the same popup
    // both times and differs only in its label. The second settings row therefore begins with a
    // popup made earlier.
    const std::vector<PopupCase> cases{
        {"HEAD_BUTTON", false, [](const auto& m) { return m.loginPopup(); }, titleOf, retitle,
         "btnclick_elec1", "头像按钮"},
        {"HEAD_BUTTON", true, [](const auto& m) { return m.personalCenter(); },
         [](auto& p) {
             // The cast holds because this row's accessor returns the personal centre.
             return static_cast<account::view::PersonalCenterPopup&>(p).nicknameTextInput->text();
         },
         [](auto& p) {
             static_cast<account::view::PersonalCenterPopup&>(p).nicknameTextInput->setText("Zed");
         },
         "btnclick_elec1", "头像按钮"},
        {"SET_BUTTON", false, [](const auto& m) { return m.setting(); }, titleOf, retitle, "btnclick_elec1",
         "设置_未登录"},
        {"SET_BUTTON", true, [](const auto& m) { return m.setting(); }, titleOf, retitle, "btnclick_elec1",
         "设置_已登录"},
        // Preparing the save popup takes a new picture; the list's, a new listing.
        {"NOTES_BUTTON", false, [](const auto& m) { return m.myExperimentCreate(); },
         [](auto& p) {
             return std::to_string(
                 static_cast<MyExperimentCreatePopup&>(p).resultBitmapData->getPixel32(0, 0));
         },
         [](auto& p) {
             // One pixel marks the picture; a new picture brings back a different value at that
             // place.
             static_cast<MyExperimentCreatePopup&>(p).resultBitmapData->setPixel32(0, 0, 0x12345678);
         },
         "btnclick_elec2", "保存"},
        {"LOCAL_EXPERIMENT_FILE_BUTTON", false, [](const auto& m) { return m.myEquipment(); },
         [](auto& p) { return p.bodyScrollContainer->getChildAt(0)->name(); },
         [](auto& p) { p.bodyScrollContainer->getChildAt(0)->setName("listed before"); }, "btnclick_elec2",
         "我的实验"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.signedIn ? " signed in" : " signed out"));
        // Set without a notification, so no alias, prompt or usage event of a real sign-in mixes
        // with the presses.
        UserData::isLogin = c.signedIn;
        watcher->heard.clear();
        press(c.button);
        const auto popup = c.popup(*popupMediator);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(shown(popup), 1);
        c.disturb(*popup);
        // Read back from the popup, not taken from the value written, so the comparisons hold even
        // if the popup stores it in another form.
        const std::string disturbed = c.prepared(*popup);

        // Pressed while the popup is open: it must neither be added twice nor lose the change made
        // above.
        press(c.button);
        EXPECT_EQ(c.popup(*popupMediator), popup) << "made once";
        EXPECT_EQ(shown(popup), 1);
        EXPECT_EQ(c.prepared(*popup), disturbed) << "not prepared again while open";

        // Taken off the stage while the mediator keeps it, so the next press reuses the object but
        // has to prepare it again.
        popup->removeFromDisplayList();
        press(c.button);
        EXPECT_EQ(c.popup(*popupMediator), popup) << "the same popup after closing";
        EXPECT_EQ(shown(popup), 1);
        EXPECT_NE(c.prepared(*popup), disturbed) << "prepared again once closed";
        // Closed before the next row, because the check of `heard.open` expects this row's popup
        // to stand alone.
        popup->removeFromDisplayList();

        // The personal centre reports its own refreshes under a command of its own.
        std::vector<UsageWatcher::Heard> presses;
        for (const auto& heard : watcher->heard)
            if (heard.command == c.command) presses.push_back(heard);
        // The three are the first press, the one while open and the one after closing.
        ASSERT_EQ(presses.size(), 3u) << "one usage event per press";
        for (const auto& heard : presses) {
            EXPECT_EQ(heard.label, c.label);
            EXPECT_EQ(heard.open, std::vector<std::shared_ptr<PopupViewAbstract>>{popup})
                << "reported after the popup is open";
        }
    }
    // The two popups are of sibling types, whose pointers cannot be compared directly, hence the
    // cast to their common base.
    EXPECT_NE(popupMediator->loginPopup(),
              std::static_pointer_cast<PopupViewAbstract>(popupMediator->setting()));
}

TEST_F(PopupViewMediatorTest, TheLoginPopupGetsOnePlatformButtonPerListedPlatformInOrder) {
    press(PopupViewMediator::HEAD_BUTTON);
    const auto group = popupMediator->loginPopup()->buttonGroupView();
    ASSERT_NE(group, nullptr);
    // A second press while the popup is open must not add the platforms again: the list below
    // still has three names, not six.
    press(PopupViewMediator::HEAD_BUTTON);
    std::vector<std::string> names;
    std::vector<bool> touchable;
    for (const auto& made : group->activeButtons()) {
        auto button = std::dynamic_pointer_cast<shell::base::BaseButton>(made);
        ASSERT_NE(button, nullptr);
        names.push_back(button->name());
        touchable.push_back(button->touchable());
        EXPECT_EQ(button->label().value_or(""), button->name()) << "the group hands each its label";
        EXPECT_EQ(button->textFormat->size, 25);
        EXPECT_EQ(button->textFormat->color, 0x5A5A5Au);
        EXPECT_EQ(button->labelOffsetY(), 70);
        EXPECT_NE(button->defaultSkin(), nullptr);
    }
    // The third button comes from the WeChat entry added as not installed: it carries that notice
    // as its name and takes no touches.
    EXPECT_EQ(names, (std::vector<std::string>{"新浪微博", "QQ", "未安装"}));
    EXPECT_EQ(touchable, (std::vector<bool>{true, true, false}))
        << "an app that is not installed cannot be tapped";

    // A tap reaches the proxy's handler through the item's `triggered`.
    auto signIns = listen({"LOGIN_BY_QQ", "LOGIN_BY_SINA"});
    // Index 1 is QQ, by the order checked above.
    group->activeButtons()[1]->dispatchEventWith(scene::events::Event::TRIGGERED);
    EXPECT_EQ(signIns->notes, std::vector<std::string>{"LOGIN_BY_QQ"});
    EXPECT_EQ(shown(popupMediator->loginPopup()), 0) << "the login popup steps aside for the social sign-in";
}

TEST_F(PopupViewMediatorTest, SigningOutClosesTheOpenPopupsAndTheHeadButtonOpensTheFirstLoginPopupAgain) {
    press(PopupViewMediator::HEAD_BUTTON);
    const auto login = popupMediator->loginPopup();
    // Closed before the sign-in, so that finding it open at the end is due to the last press.
    login->removeFromDisplayList();

    signIn();
    // Now that a user is signed in, the same button opens the personal centre instead of the login
    // popup.
    press(PopupViewMediator::HEAD_BUTTON);
    press(PopupViewMediator::SET_BUTTON);
    // The top layer lists the popups in the order they were opened.
    EXPECT_EQ(top->getPopupViewAbstractArray(),
              (std::vector<std::shared_ptr<PopupViewAbstract>>{popupMediator->personalCenter(),
                                                               popupMediator->setting()}));
    EXPECT_FALSE(under->touchable()) << "the bench is blocked under the popups";

    press(AppStr::LOGIN_OUT);
    EXPECT_TRUE(top->getPopupViewAbstractArray().empty());
    EXPECT_TRUE(under->touchable());

    press(PopupViewMediator::HEAD_BUTTON);
    // The login popup made before the sign-in is still kept, so sign-out closes popups without
    // dropping the mediator's reference to them.
    EXPECT_EQ(popupMediator->loginPopup(), login);
    EXPECT_EQ(shown(login), 1);
    EXPECT_EQ(login->titleTextField->text(), text("login"));
}

TEST_F(PopupViewMediatorTest, TheHeaderMediatorOpensTheLoginPopupThroughItByName) {
    press(AppStr::NOT_LOGIN_NOTIFICATION);
    ASSERT_NE(popupMediator->loginPopup(), nullptr);
    EXPECT_EQ(shown(popupMediator->loginPopup()), 1);
    EXPECT_EQ(standing(), "prompt:" + text("login_first") + "+face");
    // The usage event belongs to the button press, not to the opening, so this way in reports
    // nothing.
    EXPECT_TRUE(watcher->heard.empty()) << "no button was pressed";
}

TEST_F(PopupViewMediatorTest, ChangingThePasswordSignedOutAsksForASignInOverTheSettingsSignedInOpensThePage) {
    press(PopupViewMediator::SET_BUTTON);
    const auto settings = popupMediator->setting();
    settings->buttonTriggered(settings->changePasswordButton.get());
    frames(2);
    EXPECT_EQ(settings->changePasswordView, nullptr) << "no page without a user";
    // The login popup lies over the settings, which stay open underneath with their own title.
    EXPECT_EQ(top->getPopupViewAbstractArray(),
              (std::vector<std::shared_ptr<PopupViewAbstract>>{settings, popupMediator->loginPopup()}));
    EXPECT_EQ(standing(), "prompt:" + text("login_first") + "+face");
    EXPECT_EQ(settings->titleTextField->text(), text("settings"));
    std::vector<std::string> labels;
    for (const auto& heard : watcher->heard)
        labels.push_back(heard.label);
    // The two taps are reported, but the login popup opened by the header adds no entry.
    EXPECT_EQ(labels, (std::vector<std::string>{"设置_未登录", "设置密码"}));

    // Closed by hand, so that the last check can expect the settings alone in the top layer.
    popupMediator->loginPopup()->removeFromDisplayList();
    signIn();
    // The settings have stayed open since before the sign-in, so the button has to look at the
    // sign-in state on each tap and not when the popup was prepared.
    settings->buttonTriggered(settings->changePasswordButton.get());
    frames(2);
    ASSERT_NE(settings->changePasswordView, nullptr);
    // The page is a child of the settings popup and not a popup itself, so the top layer still
    // lists one entry.
    EXPECT_EQ(settings->changePasswordView->parent(), settings->contentDisplayObjectContainer.get());
    EXPECT_EQ(settings->titleTextField->text(), text("modify_password"));
    EXPECT_EQ(top->getPopupViewAbstractArray(), std::vector<std::shared_ptr<PopupViewAbstract>>{settings});
}

TEST_F(PopupViewMediatorTest, TheSettingsLogOutAsksFirstAndItsOkSignsOutClosingTheSettings) {
    signIn();
    press(PopupViewMediator::SET_BUTTON);
    const auto settings = popupMediator->setting();
    EXPECT_TRUE(settings->logOutButton->isEnabled());
    settings->buttonTriggered(settings->logOutButton.get());
    frames(2);
    // Compared with the alert now standing, to show that the tap raised this particular question
    // and not a general one.
    const auto alert = popups::command::AlertViewCommand::quitAndSwitchUserAlertView();
    ASSERT_EQ(popups::command::AlertViewCommand::alertViewAbstract(), alert)
        << "the log-out question of the account layer";
    EXPECT_EQ(alert->bodyTextField()->text(), text("log_out"));
    EXPECT_EQ(watcher->heard.back().label, "退出按钮");

    // The answer runs through the whole chain: OK leads to the sign-out, and the header mediator
    // then clears the flag, closes the settings and makes the bench touchable again.
    alert->okButtonInstance()->dispatchEventWith(scene::events::Event::TRIGGERED);
    frames(2);
    EXPECT_FALSE(UserData::isLogin);
    EXPECT_EQ(standing(), "none");
    EXPECT_TRUE(top->getPopupViewAbstractArray().empty());
    EXPECT_TRUE(under->touchable());
}

// The header sends the names the mediator listens for: each of its popup
// buttons opens its popup. (The tool bar stands in the other wing; the
// application's end-to-end tests press its save and list buttons.)
TEST_F(PopupViewMediatorTest, TheHeaderButtonsOpenTheirPopups) {
    struct Case {
        const char* button;
        scene::display::DisplayObjectPtr pressed;
        // The lambdas refer to the mediator and are called after the tap, because the popup does
        // not exist when the table is built.
        std::function<std::shared_ptr<PopupViewAbstract>()> popup;
    };
    const Case cases[] = {
        {"header: avatar", header->headButton, [&] { return popupMediator->loginPopup(); }},
        {"header: settings", header->setButton(), [&] { return popupMediator->setting(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Fires the button itself, where the tests above send its notification, so a mismatch
        // between the names sent and heard would show here.
        c.pressed->dispatchEventWith(scene::events::Event::TRIGGERED);
        frames(2);
        const auto popup = c.popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(shown(popup), 1);
        // Cleared away so that the next button starts with an empty top layer.
        popup->removeFromDisplayList();
    }
}
