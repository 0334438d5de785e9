// The three account alerts shown through the prompt service: their buttons'
// places and what each press sends, in order.
#include "../../AccountTestKit.h"

#include "account/view/alert/LoginOutAlertView.h"
#include "account/view/alert/LoginSucceedAlertView.h"
#include "account/view/alert/RegisterSucceedAlertView.h"
#include "scene/events/Event.h"
#include "shell/base/BaseButton.h"

using account::view::alert::LoginOutAlertView;
using account::view::alert::LoginSucceedAlertView;
using account::view::alert::RegisterSucceedAlertView;
using popups::command::AlertViewCommand;
using popups::view::alert::AlertViewAbstract;

namespace {

// Each notification with what stood on the overlay when it was sent.
class Witness : public shell::mvc::Mediator {
  public:
    // The list is held by reference, so it must stay alive for as long as the mediator can receive
    // notifications.
    explicit Witness(std::vector<std::string>& story) : Mediator("Witness"), mStory(story) {}
    // Only these four names reach the story; anything else sent during a press goes unrecorded.
    std::vector<std::string> listNotificationInterests() override {
        return {shell::AppStr::GET_USER_DATA_COMMAND, "CHANGE_PERSONAL_VIEW_STATE", shell::AppStr::LOGIN_OUT,
                shell::AppStr::ALERT_TOOL_OK_HANDLE};
    }
    // The overlay is read at the moment of delivery, so each entry tells whether the alert was
    // still up when that step ran.
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        mStory.push_back(note->getName() + " over " + accounttest::standing());
    }

  private:
    std::vector<std::string>& mStory;
};

// Sets up the story that the tests compare whole, so a missing, extra or reordered step fails.
class AccountAlerts : public accounttest::AccountFixture {
  protected:
    // Members are built before the constructor's body runs, so the story exists when the witness
    // takes its reference.
    AccountAlerts() { shell::mvc::Facade::getInstance()->registerMediator(std::make_shared<Witness>(story)); }
    // Sends the button's own event, so both the alert's and the prompt service's listeners take
    // part.
    void press(const std::shared_ptr<shell::base::BaseButton>& button) {
        button->dispatchEventWith(scene::events::Event::TRIGGERED);
    }
    std::vector<std::string> story;
};

TEST_F(AccountAlerts, TheSignInConfirmationRunsItsCallbackFetchesTheUserHidesAndRedrawsInThisOrder) {
    auto alert = AlertViewAbstract::create<LoginSucceedAlertView>(text("login_succeed"));
    EXPECT_EQ(alert->type, "LoginSucceedAlertView");
    // This confirmation can only be accepted; there is no cancel button to look for.
    EXPECT_FALSE(alert->cancelButtonInstance());
    const auto& ok = alert->okButtonInstance();
    EXPECT_DOUBLE_EQ(ok->x(), 86.5);
    EXPECT_DOUBLE_EQ(ok->y(), 281);
    EXPECT_EQ(ok->defaultSkin()->width(), 377);
    EXPECT_EQ(ok->defaultSkin()->height(), 100);
    // The callback writes into the same story as the witness, which fixes its place among the
    // notifications. It must find the alert still standing.
    AlertViewCommand::show(alert, "", "", [&] { story.push_back("callback over " + standing()); });
    // The user data is requested while the alert is up, but the personal view is redrawn over
    // "none", so hiding lies between the two.
    const std::string shown = "alert:" + text("login_succeed");
    press(ok);
    // The service's OK (its notification, then the callback) runs once, first.
    EXPECT_EQ(story, (std::vector<std::string>{"ALERT_TOOL_OK_HANDLE over " + shown, "callback over " + shown,
                                               "GET_USER_DATA_URLREQUEST_COMMAND over " + shown,
                                               "CHANGE_PERSONAL_VIEW_STATE over none"}));
}

TEST_F(AccountAlerts, TheRegistrationConfirmationAsksForNoUserData) {
    auto alert = AlertViewAbstract::create<RegisterSucceedAlertView>(text("register_succeed"));
    EXPECT_EQ(alert->type, "RegisterSucceedAlertView");
    AlertViewCommand::show(alert);
    press(alert->okButtonInstance());
    // Compared with the sign-in confirmation, the user data request is absent, while the redraw
    // still waits until the alert is gone.
    EXPECT_EQ(story, (std::vector<std::string>{"ALERT_TOOL_OK_HANDLE over alert:" + text("register_succeed"),
                                               "CHANGE_PERSONAL_VIEW_STATE over none"}));
}

TEST_F(AccountAlerts, TheSignOutQuestionSignsOutOnOkAndCancelsThroughTheService) {
    auto alert = AlertViewAbstract::create<LoginOutAlertView>();
    EXPECT_EQ(alert->type, "LoginOutAlertView");
    EXPECT_EQ(alert->titleTextField()->text(), text("exit"));
    EXPECT_EQ(alert->bodyTextField()->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(alert->okButtonInstance()->y(), 311);
    EXPECT_DOUBLE_EQ(alert->cancelButtonInstance()->y(), 311);

    // Both showings below hand over a callback that sets this flag, so it stays false only if
    // neither press runs one.
    bool okRan = false;
    AlertViewCommand::show(alert, "", text("log_out"), [&] { okRan = true; });
    press(alert->cancelButtonInstance());
    // Cancelling takes the question down but leaves no trace in the story, whose final check holds
    // the sign-out alone.
    EXPECT_EQ(standing(), "none");

    // The same view is shown again, so being cancelled must not have used it up or lost its
    // listeners.
    AlertViewCommand::show(alert, "", text("log_out"), [&] { okRan = true; });
    press(alert->okButtonInstance());
    // Unlike the two confirmations, this alert's OK bypasses the service: neither the callback nor
    // ALERT_TOOL_OK_HANDLE appears.
    EXPECT_FALSE(okRan);
    // The sign-out's handling (the header mediator) takes the question down.
    EXPECT_EQ(story, std::vector<std::string>{"LOGIN_OUT over none"});
}

} // namespace

// The prompt service offers the three confirmations, made on first read and
// then the same view every time, with the texts of the language table.
TEST_F(AccountAlerts, ThePromptServiceMakesEachConfirmationOnceOnFirstRead) {
    // The first reads are kept so that the later ones can be compared with them by pointer.
    const auto login = AlertViewCommand::loginSucceedAlertView();
    const auto registered = AlertViewCommand::registerSucceedAlertView();
    const auto quit = AlertViewCommand::quitAndSwitchUserAlertView();
    // The service hands out a general alert type, so the casts check which concrete view stands
    // behind each getter.
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginSucceedAlertView>(login));
    ASSERT_TRUE(std::dynamic_pointer_cast<RegisterSucceedAlertView>(registered));
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginOutAlertView>(quit));
    // The same pointer must come back: a new view on each read would break callers that compare
    // the standing alert with the getter's result.
    EXPECT_EQ(AlertViewCommand::loginSucceedAlertView(), login);
    EXPECT_EQ(AlertViewCommand::registerSucceedAlertView(), registered);
    EXPECT_EQ(AlertViewCommand::quitAndSwitchUserAlertView(), quit);
    // The title is checked for null first because the next line dereferences it.
    ASSERT_TRUE(login->titleTextField());
    EXPECT_EQ(login->titleTextField()->text(), text("login_succeed"));
    ASSERT_TRUE(registered->titleTextField());
    EXPECT_EQ(registered->titleTextField()->text(), text("register_succeed"));
}
