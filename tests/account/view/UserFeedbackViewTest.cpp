/*
 * Submits the feedback form to a recording test server and checks the fields sent, the prompt
 * shown and the flag that blocks a second submission. Each test scripts the server's answer, fills
 * the text, submits, and pumps the network until hasSend falls back to false. Only then is the
 * prompt the outcome; before that it is the loading one. The timeout, the sign-in flag, the
 * language and the server setting are process-wide, so changes to them reach later views as well.
 */
#include "account/view/UserFeedbackView.h"

#include "account/RecordingServerTestKit.h"
#include "model/data/UserData.h"
#include "model/proxy/URLRequestProxy.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using account::view::UserFeedbackView;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Owns a view already placed on the stage. A test may replace it, and the helpers then work on the
// new one.
class FeedbackTest : public accounttest::RecordingServerFixture {
  protected:
    FeedbackTest() {
        view = std::make_shared<UserFeedbackView>();
        top->addChild(view);
    }
    // timeoutMs is a static that one test shortens to 300, so the 20 seconds are put back for
    // whatever runs next.
    ~FeedbackTest() override {
        model::data::UserData::isLogin = false;
        UserFeedbackView::timeoutMs = 20'000;
    }
    // Looked up through the current view at each call, so it follows a change of language.
    std::string text(const char* key) { return view->getLocaleString(key); }
    // Submits and waits for the result prompt.
    std::string sendAndWait() {
        // hasSend is already true when the submit call returns, so a submission refused on the
        // spot fails here instead of passing as a finished one.
        view->submitButton_triggered();
        EXPECT_TRUE(view->hasSend);
        EXPECT_TRUE(netUntil([&] { return !view->hasSend; }));
        return prompt();
    }
    std::shared_ptr<UserFeedbackView> view;
};

} // namespace

TEST_F(FeedbackTest, SendsTheFormOnceAtATimeAndPromptsTheOutcome) {
    serverAnswers("reply", R"({"errcode":0})");
    view->contentInputText->setText("the lamp is too dim");
    view->submitButton_triggered();
    EXPECT_EQ(prompt(), text("sending") + " +loading");
    view->submitButton_triggered(); // ignored while sending
    // Waits for the one request to end. The count of 1 below then shows that the second press was
    // dropped and not queued.
    ASSERT_TRUE(netUntil([&] { return !view->hasSend; }));
    EXPECT_EQ(prompt(), text("sending_succeed"));
    EXPECT_EQ(requestCount(), 1);
    EXPECT_EQ(lastRequest().get("path").toString(), "/userapp/feedback/doform");
    // The whole field list is compared, so an extra field or another order fails too. The empty
    // contact is still sent.
    EXPECT_EQ(lastFields(), (Fields{{"cat", "1"}, {"contact", ""}, {"content", "the lamp is too dim"}}))
        << "Linux sends no platform; a signed-out user no user id";
    EXPECT_EQ(view->contentInputText->text(), "the lamp is too dim") << "the text stays";

    // After the reply the same text can go again, now with the system and the user.
    model::data::UserData::isLogin = true;
    model::data::UserData::getInstance()->setUserid(9);
    for (auto [os, name] : {std::pair{shell::OS::ANDROID, "android"}, std::pair{shell::OS::IOS, "ios"}}) {
        // The system is switched between submissions on the same view, so it must be read at
        // sending time and not when the view is built.
        shell::OS::setOsTypeForTests(os);
        EXPECT_EQ(sendAndWait(), text("sending_succeed"));
        EXPECT_EQ(lastFields(), (Fields{{"cat", "1"},
                                        {"contact", ""},
                                        {"content", "the lamp is too dim"},
                                        {"platform", name},
                                        {"userid", "9"}}));
    }
}

TEST_F(FeedbackTest, EveryFailedReplyIsSendingFailed) {
    // The silent server never answers, so only the timeout ends that case; at the usual 20 seconds
    // the test would crawl.
    UserFeedbackView::timeoutMs = 300;
    view->contentInputText->setText("x");
    // In turn: a non-zero code, a body that is not JSON, an empty body, JSON without a code, an
    // HTTP error and no answer at all. Success needs an explicit zero code.
    const std::pair<const char*, const char*> cases[] = {
        {"reply", R"({"errcode":1})"},
        {"reply", "<html>saved</html>"},
        {"reply", ""},
        {"reply", R"({"ok":true})"},
        {"status500", ""},
        {"silent", ""},
    };
    for (auto [mode, reply] : cases) {
        serverAnswers(mode, reply);
        EXPECT_EQ(sendAndWait(), text("sending_failed") + " +failure") << mode << " " << reply;
    }
    serverAnswers("reply", R"({"errcode":"0"})");
    EXPECT_EQ(sendAndWait(), text("sending_succeed")) << "the text \"0\" is 0";
}

TEST_F(FeedbackTest, EmptyTextSendsNothingAndFocusFillsTwoBlanks) {
    // The count is compared with its starting value, so the check does not depend on requests made
    // earlier.
    const int before = requestCount();
    view->submitButton_triggered();
    EXPECT_FALSE(view->hasSend);
    EXPECT_EQ(prompt(), text("content_is_empty") + " +failure");
    EXPECT_EQ(requestCount(), before);

    // Focusing the empty field puts two blanks in it. The emptiness check does not trim, so this
    // text is then sent like any other.
    view->editorFocusInHandler();
    EXPECT_EQ(view->contentInputText->text(), "  ");
    serverAnswers("reply", R"({"errcode":0})");
    EXPECT_EQ(sendAndWait(), text("sending_succeed")) << "two blanks are a text";
}

TEST_F(FeedbackTest, WithoutAServerNothingIsSentAndThePromptSaysWhyInsteadOfTryAgain) {
    using model::proxy::URLRequestProxy;
    auto settings = platform::system::Settings::current();
    // An empty server address means none is configured. The changed copy takes effect only once it
    // is set as current.
    settings.server = "";
    platform::system::Settings::setCurrent(settings);
    const int before = requestCount();
    for (const char* type : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        SCOPED_TRACE(type);
        shell::Locale::TYPE = type;
        reloadResources(); // the language table, the address table and the run's one line, all anew
        // The view is built anew after the reload so that its texts come from the language under
        // test.
        view = std::make_shared<UserFeedbackView>();
        top->addChild(view);
        view->contentInputText->setText("the lamp is too dim");

        // The capture spans both submissions and the account request, so the comparison below
        // covers all three together.
        testing::internal::CaptureStderr();
        view->submitButton_triggered();
        EXPECT_FALSE(view->hasSend) << "nothing is under way";
        // Kept before the second press, so the text checked is the answer to the first one.
        const std::string said = prompt();
        view->submitButton_triggered();
        // An account request after it adds no second line.
        auto client = std::make_shared<URLRequestProxy>();
        client->getInfo(platform::lang::Value(), nullptr);
        frames(2);
        const std::string stderrText = testing::internal::GetCapturedStderr();

        EXPECT_EQ(said, text("no_account_server") + " +failure");
        EXPECT_THAT(said, testing::HasSubstr("--server"));
        EXPECT_THAT(said, testing::Not(testing::HasSubstr(text("sending_failed"))));
        // Equality, not a substring: three refused attempts leave exactly one line. The reload at
        // the top of the loop is what lets the next language print its own.
        EXPECT_EQ(stderrText, "physicslab: " + *URLRequestProxy::refusal("") + "\n");
    }
    EXPECT_EQ(requestCount(), before);
    // The fixture's destructor does not restore the language, so it is done here.
    shell::Locale::TYPE = shell::Locale::ZH_CN;
}
