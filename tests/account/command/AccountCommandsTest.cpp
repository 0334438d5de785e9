// The account commands against the loopback account server, through the real
// client, the header mediator and the header: a sign-in from the form to the
// header and the user file, every kind of failed answer ending the waiting
// prompt, the judge's codes, a registration, the password change and the
// profile edit.
#include "../AccountTestKit.h"

#include "account/command/url_request_command/URLRequestResultsTheJudgmentCommand.h"
#include "account/view/RegisterView.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Object.h"
#include "platform/net/TransferQueue.h"
#include "scene/events/Event.h"
#include "shell/base/BaseButton.h"
#include "shell/mvc/Notifier.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using account::command::url_request_command::URLRequestResultsTheJudgmentCommand;
using account::view::LoginPopup;
using accounttest::Value;
using model::data::UserData;
using platform::lang::Object;
using popups::view::PopupViewAbstract;
using testing::HasSubstr;
using testing::Not;

namespace {

class AccountCommands : public accounttest::AccountFixture {
  protected:
    void send(const std::string& name, Value body = Value::null()) {
        // A throwaway notifier sends the name as any part of the program would, so the command
        // runs through its registration and the recorder hears the names it listens for.
        std::make_shared<shell::mvc::Notifier>()->sendNotification(name, std::move(body));
    }
    // Turns the loop until every request has had its answer.
    bool settled() {
        // An idle queue says only that the requests ended, not that they succeeded. Tests that
        // look at the header or the record afterwards also run a frame.
        return netUntil([&] { return !platform::net::TransferQueue::of(runtime)->busy(); });
    }
    // The caller keeps the returned pointer, so the popup can still be asked for its parent after
    // it has left the stage.
    std::shared_ptr<LoginPopup> openLogin() {
        auto popup = PopupViewAbstract::create<LoginPopup>();
        popup->knockDoor();
        popup->addToDisplayList();
        frames(2);
        return popup;
    }
    // A prompt of 1000 ms ends, and frames go on.
    void promptEnds() {
        // The runtime's clock is moved one past the prompt's 1000 ms instead of waiting in real
        // time; the frames let the program act on it.
        runtime.advanceTime(1001);
        frames(2);
        EXPECT_EQ(standing(), "none");
    }
};

// Covers the whole way of a sign-in: typed text, the posted command, the waiting prompt, the
// answer, then the record in memory, the stored copy, the notifications and the header with its
// picture.
TEST_F(AccountCommands, ASignInTypedIntoTheFormReachesTheHeaderTheFileAndTheAnalytics) {
    serve("ok");
    auto popup = openLogin();
    auto& form = *popup->form();
    form.textInput1->setFocus();
    // type() writes to the native field that has the stage's focus and returns false when there is
    // none, so a frame runs between setting the focus and typing.
    frames();
    ASSERT_TRUE(type("student01"));
    form.textInput2->setFocus();
    frames();
    ASSERT_TRUE(type("Passw0rd9"));
    ASSERT_EQ(form.textInput1->text(), "student01");
    form.okButton->dispatchEventWith(scene::events::Event::TRIGGERED);

    // No loop is turned between the button and this check: the prompt has to stand as soon as the
    // dispatch returns.
    const std::string waiting = "prompt:" + text("loading") + "+spinner";
    EXPECT_EQ(standing(), waiting);
    EXPECT_EQ(popup->parent(), nullptr) << "the popup hides behind the waiting prompt";
    // The recorder listens for the command's own name too, so the body the form sent can be read
    // back here.
    const Value posted = recorder->last(shell::AppStr::LOGIN_COMMAND);
    EXPECT_EQ(posted.get("username").toString(), "student01");
    EXPECT_EQ(posted.get("password").toString(), "Passw0rd9");
    // Returns at the first change of the overlay, so the next check decides whether the prompt
    // went away or gave way to another.
    ASSERT_TRUE(answered(waiting));

    EXPECT_EQ(standing(), "none");
    EXPECT_TRUE(UserData::isLogin);
    auto user = UserData::getInstance();
    EXPECT_EQ(user->userid(), 7);
    EXPECT_EQ(user->nickname(), "Ann");
    EXPECT_EQ(user->schoolname(), "No. 1 School");
    EXPECT_EQ(user->userkey(), "KEY-SECRET-123");
    EXPECT_EQ(userDataProxy->currentUserId, 7);
    // The record in memory carries the key while the stored one must not; value_or accepts both a
    // missing key and an empty one.
    auto stored = userDataProxy->getUserData(7);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->email(), "ann@example.com");
    EXPECT_EQ(stored->userkey().value_or(""), "") << "the key never reaches the file";

    EXPECT_EQ(recorder->last(shell::AppStr::ADD_ALIAS).get("id").toInt32(), 7);
    const Value usage = recorder->last(shell::AppStr::SEND_ANALYTICS);
    EXPECT_EQ(usage.get("command").toString(), "login_elec");
    EXPECT_EQ(usage.get("label").toString(), "普通");
    EXPECT_EQ(header->headButton->label(), "Ann");
    // The header's picture is a request of its own that may outlast the sign-in's, so the bitmap
    // is read only once no load is running.
    ASSERT_TRUE(netUntil([&] { return header->loadsRunning() == 0; }));
    ASSERT_TRUE(user->userIconBitmapData()) << "the picture comes from the same server";
    EXPECT_EQ(user->userIconBitmapData()->width(), 64);
    frames(3);

    // Comes last so that the traces and log lines of the whole run, picture included, are searched
    // for the password and the key.
    EXPECT_THAT(everythingSaid(), Not(HasSubstr("Passw0rd9")));
    EXPECT_THAT(everythingSaid(), Not(HasSubstr("KEY-SECRET-123")));
}

// Every answer that signs nobody in replaces the "loading" prompt by a
// failure prompt, which then ends: the bench is never left blocked.
struct FailedAnswer {
    // Chooses the server's behaviour and also names the test instance, so it has to be letters and
    // digits and unique within its suite.
    const char* mode;
    const char* shown; // a language key
    // Whether standing() must end in "+face". The comparison is exact, so a face that appears
    // where false is given fails the test as well.
    bool face;
};

class FailedSignIn : public AccountCommands, public testing::WithParamInterface<FailedAnswer> {};

TEST_P(FailedSignIn, EndsTheWaitingPromptInAFailurePrompt) {
    const auto& answer = GetParam();
    // The "silent" mode ends only by the client's timeout; 400 in place of the default 20'000
    // keeps that well inside the 10'000 ms that answered() waits.
    serve(answer.mode, 400);
    auto popup = openLogin();
    // Calls the form's handler directly; typing and the button are covered by the test above.
    popup->textInputPassWordOkButtonTriggered("student01", "Passw0rd9");
    const std::string waiting = "prompt:" + text("loading") + "+spinner";
    ASSERT_EQ(standing(), waiting);
    ASSERT_TRUE(answered(waiting));
    // answered() stops at the first prompt that differs, so the queue is emptied before the final
    // prompt is judged.
    settled();
    // For "code2" this expects the text of "code_2" followed by "+face"; for "silent" the text of
    // "net_error" with nothing after it.
    EXPECT_EQ(standing(), "prompt:" + text(answer.shown) + (answer.face ? "+face" : ""));
    EXPECT_FALSE(UserData::isLogin);
    EXPECT_EQ(header->headButton->label(), "未登录");
    promptEnds();
    EXPECT_THAT(everythingSaid(), Not(HasSubstr("Passw0rd9")));
}

// An answer carrying an error code shows that code's own text, while answers lacking the code or
// usable data share "code_null". Answers that can't be read as an object count as network
// failures.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedSignIn,
    testing::Values(FailedAnswer{"code2", "code_2", true}, FailedAnswer{"noerrcode", "code_null", true},
                    FailedAnswer{"nodata", "code_null", true}, FailedAnswer{"datanumber", "code_null", true},
                    // The network failures end with the sign-in's own prompt, without a face.
                    FailedAnswer{"notjson", "net_error", false}, FailedAnswer{"array", "net_error", false},
                    FailedAnswer{"status500", "net_error", false},
                    FailedAnswer{"silent", "net_error", false}),
    [](const auto& info) { return std::string(info.param.mode); });

class FailedRegistration : public AccountCommands, public testing::WithParamInterface<FailedAnswer> {};

TEST_P(FailedRegistration, EndsTheRegisteringPromptInAFailurePrompt) {
    const auto& answer = GetParam();
    serve(answer.mode, 400);
    auto popup = openLogin();
    // The left button's callback has to run before the test uses registerView().
    popup->leftButtonTriggeredCallback1();
    popup->registerView()->textInputPassWordOkButtonTriggered("ann@example.com", "Passw0rd9");
    const std::string waiting = "prompt:" + text("registering") + "+spinner";
    ASSERT_EQ(standing(), waiting);
    ASSERT_TRUE(answered(waiting));
    EXPECT_EQ(standing(), "prompt:" + text(answer.shown) + (answer.face ? "+face" : ""));
    // A successful registration takes the popup off the stage, so the parent tells the two
    // outcomes apart.
    EXPECT_NE(popup->parent(), nullptr) << "a failed registration leaves the form open";
    promptEnds();
}

// Unlike the sign-in, a registration shows the face for a network failure too: "status500" must
// end in "+face".
INSTANTIATE_TEST_SUITE_P(Answers, FailedRegistration,
                         testing::Values(FailedAnswer{"code2", "code_2", true},
                                         FailedAnswer{"nodata", "code_null", true},
                                         FailedAnswer{"status500", "net_error", true}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(AccountCommands, ARegistrationSignsInClosesThePopupAndEndsItsPrompt) {
    serve("ok");
    auto popup = openLogin();
    popup->leftButtonTriggeredCallback1();
    popup->registerView()->textInputPassWordOkButtonTriggered("ann@example.com", "Passw0rd9");
    EXPECT_EQ(recorder->last(shell::AppStr::REGISTER_COMMAND).get("email").toString(), "ann@example.com");
    // The waiting text differs from the sign-in's "loading", so this returns once "registering" no
    // longer stands.
    ASSERT_TRUE(answered("prompt:" + text("registering") + "+spinner"));
    EXPECT_EQ(standing(), "none");
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_TRUE(UserData::isLogin);
    EXPECT_EQ(userDataProxy->currentUserId, 7);
    EXPECT_EQ(recorder->last(shell::AppStr::SEND_ANALYTICS).get("command").toString(), "regist_elec");
    // last() gives undefined for a name never heard, which is how the tests check that a
    // notification was not sent.
    EXPECT_TRUE(recorder->last(shell::AppStr::ADD_ALIAS).isUndefined()) << "a registration sets no alias";
}

// The judge's codes, reached through the user-data request.
struct JudgedCode {
    const char* mode;
    // The text itself, not a language key as in FailedAnswer, so it is compared without going
    // through text().
    const char* shown;
};

class JudgedUserData : public AccountCommands, public testing::WithParamInterface<JudgedCode> {};

TEST_P(JudgedUserData, ShowsTheCodesTextWithoutIconAndNoUserData) {
    serve(GetParam().mode);
    // Set by hand so that "ret3" has a sign-in to end and the other codes have one to leave alone;
    // the fixture's destructor clears it.
    UserData::isLogin = true;
    send(shell::AppStr::GET_USER_DATA_COMMAND);
    // This request puts up no waiting prompt, so the wait starts from an empty overlay and ends
    // with the first prompt.
    ASSERT_TRUE(answered("none"));
    EXPECT_EQ(standing(), std::string("prompt:") + GetParam().shown);
    EXPECT_TRUE(recorder->last(shell::AppStr::GET_USER_DATA_SUCCESSFULLY).isUndefined());
    // Of the five codes only "ret3" signs the user out: LOGIN_OUT is heard and the flag falls. The
    // others must do neither.
    const bool signedOut = std::string(GetParam().mode) == "ret3";
    EXPECT_EQ(!recorder->last(shell::AppStr::LOGIN_OUT).isUndefined(), signedOut);
    EXPECT_EQ(UserData::isLogin, !signedOut);
}

INSTANTIATE_TEST_SUITE_P(Codes, JudgedUserData,
                         testing::Values(JudgedCode{"ret1", "参数错误"}, JudgedCode{"ret2", "频率受限"},
                                         JudgedCode{"ret3", "您的帐号在别的地方登录，请重新登录。"},
                                         JudgedCode{"ret4", "非法请求"},
                                         JudgedCode{"ret5", "服务器内部错误"}),
                         [](const auto& info) { return std::string(info.param.mode); });

// The flag starts false and must stay false: fetching user data fills the record but doesn't count
// as signing in.
TEST_F(AccountCommands, UserDataRefreshesTheRecordAndTheHeaderButKeepsTheFlag) {
    serve("ok");
    send(shell::AppStr::GET_USER_DATA_COMMAND);
    ASSERT_TRUE(settled());
    frames();
    EXPECT_EQ(recorder->last(shell::AppStr::GET_USER_DATA_SUCCESSFULLY).get("userid").toInt32(), 7);
    EXPECT_EQ(UserData::getInstance()->nickname(), "Ann");
    EXPECT_FALSE(UserData::isLogin);
    EXPECT_EQ(standing(), "none");
}

TEST_F(AccountCommands, AProfileEditEntersThePostedValuesButNotTheSchool) {
    serve("ok");
    // Gives the record a school beforehand, so the check below can tell a value left alone from
    // one overwritten by the posted "New".
    UserData::getInstance()->setSchoolname("Old School");
    send(shell::AppStr::CHANGE_EDITUSER_COMMAND, Value(Object::make({{"nickname", Value("Bea")},
                                                                     {"gender", Value("2")},
                                                                     {"schoolname", Value("New")},
                                                                     {"zhiwei", Value("教师")}})));
    ASSERT_TRUE(settled());
    frames();
    auto user = UserData::getInstance();
    EXPECT_EQ(user->nickname(), "Bea");
    // The gender is posted as the text "2" and must arrive in the record as a number.
    EXPECT_EQ(user->gender(), 2);
    EXPECT_EQ(user->zhiwei(), "教师");
    EXPECT_EQ(user->schoolname(), "Old School");
    EXPECT_EQ(standing(), "none");
}

TEST_F(AccountCommands, AProfileEditJudgedByATextRetChangesNothing) {
    serve("rettext");
    send(shell::AppStr::CHANGE_EDITUSER_COMMAND, Value(Object::make({{"nickname", Value("Bea")}})));
    ASSERT_TRUE(settled());
    frames();
    // The nickname had no value before the edit, so one present now could only have come from the
    // posted "Bea".
    EXPECT_FALSE(UserData::getInstance()->nickname().has_value());
    EXPECT_EQ(standing(), "none");
}

TEST_F(AccountCommands, ARefusedPasswordChangeShowsTheCodesTextWithTheFailureFace) {
    serve("code2");
    send(shell::AppStr::CHANGE_PASSWORD_COMMAND,
         Value(Object::make({{"oldpassword", Value("Passw0rd9")}, {"newpassword", Value("Passw0rd10")}})));
    ASSERT_TRUE(answered("none"));
    EXPECT_EQ(standing(), "prompt:" + text("code_2") + "+face");
    // "Passw0rd" begins both the old and the new password, so one search covers the two.
    EXPECT_THAT(everythingSaid(), Not(HasSubstr("Passw0rd")));
}

TEST_F(AccountCommands, AnAcceptedPasswordChangeShowsTheSuccessTextWithoutIcon) {
    serve("ok");
    send(shell::AppStr::CHANGE_PASSWORD_COMMAND,
         Value(Object::make({{"oldpassword", Value("Passw0rd9")}, {"newpassword", Value("Passw0rd10")}})));
    ASSERT_TRUE(answered("none"));
    // The comparison is exact, so a picture of the failure face or the spinner beside the text
    // would fail it.
    EXPECT_EQ(standing(), "prompt:" + text("change_password_success"));
}

TEST_F(AccountCommands, TheAutomaticSignInMakesNoRequest) {
    serve("ok");
    send(shell::AppStr::AUTO_LOGIN_COMMAND);
    // Asked straight after the send, with no loop turned, so a request just begun would still keep
    // the queue busy.
    EXPECT_FALSE(platform::net::TransferQueue::of(runtime)->busy());
}

// Needs no server or stage: the judge is called directly with made-up replies and a counter as its
// success callback.
TEST(AccountJudge, ReadsRetAsANumberOnly) {
    URLRequestResultsTheJudgmentCommand judge;
    int called = 0;
    auto count = [&](const Value&) { ++called; };
    // Without a "ret" member the result is -1, whether the reply is null or carries only an
    // errcode of 0.
    EXPECT_EQ(judge.resultsTheJudgment(Value::null(), count), -1);
    EXPECT_EQ(judge.resultsTheJudgment(Value(Object::make({{"errcode", Value(0)}})), count), -1);
    EXPECT_EQ(judge.resultsTheJudgment(Value(Object::make({{"ret", Value("1")}})), count), 1)
        << "a text ret is converted for the result but matches no code";
    // An unknown code is handed back as it is; only the number 0 runs the callback, which takes
    // the counter from 0 to 1.
    EXPECT_EQ(judge.resultsTheJudgment(Value(Object::make({{"ret", Value(9)}})), count), 9);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(judge.resultsTheJudgment(Value(Object::make({{"ret", Value(0)}})), count), 0);
    EXPECT_EQ(called, 1);
}

} // namespace
