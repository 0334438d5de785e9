/*
 * Drives ShareMediator from both sides: send() plays the application with notifications, result()
 * plays the social package reporting back, and a local recording server answers the HTTP requests.
 * Checks compare the calls that reached the package, the prompt on screen and the last request
 * received. Most tests call start() first, since it creates the recording context that calls() and
 * result() use. calls() empties the record it returns, so a later look covers only what came
 * after. The system type, the settings, the storage directory, the login flags and the facade are
 * global state, which the fixture sets up and partly puts back around a test.
 */
#include "account/mediator/ShareMediator.h"

#include "account/RecordingServerTestKit.h"
#include "account/extension/SocialShareExtension.h"
#include "account/mediator/AnalyticsMediator.h"
#include "model/proxy/ThridPartyProxy.h"
#include "model/utils/VersionData.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "support/RecordingExtensionContext.h"
#include "support/TempFolder.h"
#include "util/serialization/json/JSON.h"

#include <gmock/gmock.h>

#include <filesystem>

using account::mediator::ShareMediator;
using platform::lang::Object;
using platform::lang::Value;
using testing::ElementsAre;

namespace {

// JSON text makes arguments of differing types comparable as plain strings. A string keeps its
// quotes and null stays visible, so an opening call reads `open "k0" true` with a key and `open
// null true` without one.
std::string encoded(const Value& v) {
    return util::serialization::json::JSON::encode(v);
}

class ShareMediatorTest : public accounttest::RecordingServerFixture {
  protected:
    // Settings come as a copy, so the changed copy has to be handed back with setCurrent(). The
    // old storage path is saved before the temporary folder replaces it, because the destructor
    // needs it.
    ShareMediatorTest() {
        auto s = platform::system::Settings::current();
        s.webHost = server.url("");
        platform::system::Settings::setCurrent(s);
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        shell::AppStr::IS_LOGIN_BY_OTHER = false;
    }
    // The facade outlives the fixture, so a mediator left registered would hear the next test's
    // notifications. CONFIG_FILE goes back to its default because the iOS test points it into a
    // temporary folder that is gone by now. Members are destroyed after this body, so `storage`
    // still exists while the directory is switched away from it.
    ~ShareMediatorTest() override {
        shell::mvc::Facade::getInstance()->removeMediator(ShareMediator::NAME);
        shell::AppStr::IS_LOGIN_BY_OTHER = false;
        shell::AppStr::threeLoginObj = {false, false};
        ShareMediator::CONFIG_FILE = "app:///conf/socialShare.xml";
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
    }

    // Registers the proxy with a scripted social package and the mediator on `os`.
    void start(const char* os) {
        // The system is chosen before the proxy and the mediator exist, because the start-up calls
        // depend on it: a bare `open` on Android, a key and the platform configurations on iOS.
        shell::OS::setOsTypeForTests(os);
        auto proxy = std::make_shared<model::proxy::ThridPartyProxy>();
        shell::mvc::Facade::getInstance()->registerProxy(proxy);
        // Creating the extension makes exactly one recording context, which `install` collects;
        // that context is the package for the rest of the test. ASSERT_EQ returns from the
        // function it stands in, so it needs start() to return void.
        proxy->socialShare = Value(std::make_shared<account::extension::SocialShareExtension>());
        ASSERT_EQ(install.made.size(), 1u);
        social = install.made[0];
        // Scripted before the mediator is created, so questions asked during its registration,
        // such as getAnyInstalled on iOS, get false as well.
        social->result = Value(false); // nothing authorised yet
        mediator = std::make_shared<ShareMediator>();
        shell::mvc::Facade::getInstance()->registerMediator(mediator);
    }
    // The package's calls since the last look, as "name arg arg".
    std::vector<std::string> calls() {
        // Needs start() to have run, as `social` is null until then. A recorded hasAuthorized with
        // the argument 24 comes out as "hasAuthorized 24".
        std::vector<std::string> out;
        for (const auto& call : social->calls) {
            std::string line = call.function;
            for (const auto& arg : call.args)
                line += " " + encoded(arg);
            out.push_back(line);
        }
        social->calls.clear();
        return out;
    }
    // Reports an outcome the way the package does: one status event whose level is a JSON text. In
    // these tests action "1" answers an authorisation, "8" a request for the user and "9" a share,
    // while status 1 means success, 2 an error and 3 a cancel.
    void result(int platform, const char* action, int status, const Value& res = Value::null()) {
        social->sendStatus("SSDK_PA", encoded(Value(Object::make({{"platform", Value(platform)},
                                                                  {"action", Value(action)},
                                                                  {"status", Value(status)},
                                                                  {"res", res}}))));
    }
    static void send(const char* name, Value body = Value::null()) {
        shell::mvc::Facade::getInstance()->sendNotification(name, body);
    }
    // Turns the loop, its clock running on, until `done`.
    bool waitFor(const std::function<bool()>& done) {
        // Some of the awaited work hangs on timers and some on the network, so the clock moves 5
        // ms with every turn of the loop. The result is false when the condition was not met,
        // which is why callers assert it.
        return netUntil([&] {
            runtime.advanceTime(5);
            return done();
        });
    }
    std::string text(const char* key) {
        return shell::Locale::getInstance().languageXML()->child(key)->toString();
    }

    // Declared before `social` and `mediator`, so it is destroyed after them.
    test::RecordingExtensionContext::Install install;
    std::shared_ptr<test::RecordingExtensionContext> social;
    std::shared_ptr<ShareMediator> mediator;
    test::TempFolder storage;

  private:
    std::string mOldStorage;
};

// This user carries no id of its own. The sign-in test expects "ABC_12", the next to last segment
// of the picture address, as both user id and token.
const Value kQQUser = Value(
    Object::make({{"figureurl_qq_2", Value("http://q.example/g/ABC_12/100")}, {"nickname", Value("Ann")}}));

} // namespace

// Follows one sign-in step by step: the notification leads to an authorisation, its success to a
// request for the user, the user to a server request, and only the server's acceptance to
// LOGIN_SUCCESSFULLY.
TEST_F(ShareMediatorTest, AndroidQQSignInAuthorisesReadsTheUserAndSignsInOnceTheServerAgrees) {
    start(shell::OS::ANDROID);
    EXPECT_THAT(calls(), ElementsAre("open null true"));
    std::vector<bool> seenByOther;
    auto log = listen({shell::AppStr::LOGIN_SUCCESSFULLY});

    send(shell::AppStr::LOGIN_BY_QQ);
    // hasAuthorized is answered with false, so an authorisation has to follow.
    EXPECT_THAT(calls(), ElementsAre("hasAuthorized 24", "authorize 24"));
    EXPECT_EQ(prompt(), text("is_authorizing") + " +loading");
    EXPECT_TRUE(shell::AppStr::threeLoginObj.isLogin && shell::AppStr::threeLoginObj.showLoading);

    result(24, "1", 1);
    EXPECT_THAT(calls(), ElementsAre("getUserInfo 24"));
    EXPECT_EQ(prompt(), "正在登录，请勿操作... +loading");

    // The reply is scripted first, because the user's arrival on the next line is what starts the
    // request.
    serverAnswers("reply", R"({"errcode":0,"data":{"userid":5}})");
    result(24, "8", 1, kQQUser);
    EXPECT_EQ(prompt(), "正在读取信息，请勿操作... +loading");
    ASSERT_TRUE(waitFor([&] { return !log->notes.empty(); }));
    EXPECT_THAT(log->notes, ElementsAre("LOGIN_SUCCESSFULLY=[object Object]"));
    EXPECT_TRUE(shell::AppStr::IS_LOGIN_BY_OTHER);
    EXPECT_EQ(lastRequest().get("path").toString(), "/userapp/api/applogin");
    // uinfo is a single field holding JSON text, so the comparison also fixes the order of its
    // members. The one nickname "Ann" fills both userName and nickname.
    EXPECT_EQ(
        accounttest::RecordingServerFixture::lastFields(),
        (std::vector<std::pair<std::string, std::string>>{
            {"uinfo",
             R"({"userId":"ABC_12","userIcon":"http://q.example/g/ABC_12/100","userName":"Ann","nickname":"Ann","token":"ABC_12"})"},
            {"softid", model::utils::VersionData::getInstance().cateid()},
            {"platform", "qq"}}));
}

TEST_F(ShareMediatorTest, IOSReadsItsKeysAndOnlyAnAcceptedReplySignsIn) {
    test::TempFolder conf;
    test::TempFolder::write(
        conf / "social.xml",
        R"(<conf><SocialShare iosAppKey="k0"/><SinaWeibo AppKey="sa" AppSecret="ss" RedirectUrl="r"/>)"
        R"(<QQ AppId="q1" AppKey="q2"/><QZone AppId="z1" AppKey="z2"/><Wechat AppId="w1" AppSecret="w2"/></conf>)");
    // Set before start(), during which the keys are read. `/` binds tighter than `+`, so the
    // scheme is put in front of the finished path.
    ShareMediator::CONFIG_FILE = "file://" + conf / "social.xml";
    start(shell::OS::IOS);
    // The single Wechat element configures two platforms, 22 and 23, with its AppSecret sent as
    // app_key.
    EXPECT_THAT(calls(),
                ElementsAre(R"(open "k0" true)",
                            R"(setPlatformConfig 1 {"app_key":"sa","app_secret":"ss","redirect_url":"r"})",
                            R"(setPlatformConfig 24 {"app_id":"q1","app_key":"q2"})",
                            R"(setPlatformConfig 6 {"app_id":"z1","app_key":"z2"})",
                            R"(setPlatformConfig 22 {"app_id":"w1","app_key":"w2"})",
                            R"(setPlatformConfig 23 {"app_id":"w1","app_key":"w2"})", "getAnyInstalled 6",
                            "getAnyInstalled 22"));
    send(shell::AppStr::LOGIN_BY_QQ);
    // QQ runs as platform 6 here, not 24 as on Android, and no authorize call comes between the
    // question and the request for the user.
    EXPECT_THAT(calls(), ElementsAre("hasAuthorized 6", "getUserInfo 6")) << "iOS asks for the user at once";

    auto log = listen({shell::AppStr::LOGIN_SUCCESSFULLY});
    // Each reply misses acceptance in its own way: a non-zero errcode despite a userid, no data,
    // data that is no object, a body that is no JSON, and an empty body.
    for (const char* reply : {R"({"errcode":1,"data":{"userid":5}})", R"({"errcode":0})",
                              R"({"errcode":0,"data":"x"})", "<html>welcome</html>", ""}) {
        serverAnswers("reply", reply);
        // A refusal clears isLogin, so it is raised again for each round; otherwise the check
        // below would pass on the state left by the round before.
        shell::AppStr::threeLoginObj = {true, true};
        result(6, "8", 1, kQQUser);
        ASSERT_TRUE(waitFor([&] { return prompt() == text("login_failed"); })) << reply;
        EXPECT_TRUE(log->notes.empty()) << reply;
        EXPECT_FALSE(shell::AppStr::IS_LOGIN_BY_OTHER) << reply;
        EXPECT_FALSE(shell::AppStr::threeLoginObj.isLogin) << reply;
        // Without this the next round's wait would end at once on the text still showing.
        popups::command::AlertViewCommand::hide();
    }
    // The server is told "qq" for platform 6 too.
    EXPECT_EQ(accounttest::RecordingServerFixture::lastFields().back(),
              (std::pair<std::string, std::string>{"platform", "qq"}));

    // A network failure: the package's toast, the prompt taken down.
    serverAnswers("status500");
    result(6, "8", 1, kQQUser);
    ASSERT_TRUE(waitFor([&] { return prompt().empty(); }));
    auto said = calls();
    ASSERT_FALSE(said.empty());
    // The argument is recorded as JSON, hence the quote before `error= `. rfind with position 0
    // tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(said.back().rfind("toast \"error= ", 0), 0u) << said.back();
}

// Covers the ways an authorisation can end without a user, then the isStartAuthor flag that marks
// one as pending.
TEST_F(ShareMediatorTest, CancelsErrorsAndReturningDuringAnAuthorisation) {
    start(shell::OS::ANDROID);
    send(shell::AppStr::LOGIN_BY_WEIXIN);
    result(22, "1", 3);
    EXPECT_EQ(prompt(), "登录取消");
    EXPECT_FALSE(shell::AppStr::threeLoginObj.isLogin);

    struct Case {
        int platform;
        const char* action;
        Value error;
        std::string shown;
    };
    // The text depends on platform, action and message. On 22 a message with "errcode 40029" shows
    // nothing while another one names the missing client; a failed authorisation on 1 and a failed
    // share get their own texts, and a failed user request on 23 stays silent.
    const Case cases[] = {
        {22, "1", Value(Object::make({{"msg", Value("errcode 40029")}})), ""},
        {22, "1", Value(Object::make({{"msg", Value("no client")}})), text("wechat_client_inavailable")},
        {1, "1", Value::null(), text("login_failed")},
        {23, "9", Value::null(), text("share_failed")},
        {23, "8", Value::null(), ""},
    };
    for (const auto& c : cases) {
        // Cleared before each case, so an expected empty prompt means that this case showed
        // nothing.
        popups::command::AlertViewCommand::hide();
        result(c.platform, c.action, 2, c.error);
        EXPECT_EQ(prompt(), c.shown) << c.platform << " " << c.action;
    }

    // Coming back to the application while an authorisation runs.
    send(shell::AppStr::LOGIN_BY_SINA);
    auto app = platform::desktop::NativeApplication::nativeApplication();
    app->dispatchEvent(std::make_shared<platform::events::Event>(platform::events::Event::ACTIVATE));
    EXPECT_EQ(prompt(), " +loading");
    EXPECT_TRUE(mediator->isStartAuthor);
    // Returning leaves the flag up at first. Once the clock is past two seconds and the loop has
    // turned, the authorisation no longer counts as pending, so the second ACTIVATE shows no
    // loading prompt.
    runtime.advanceTime(2001);
    runtime.runOnce();
    EXPECT_FALSE(mediator->isStartAuthor);
    popups::command::AlertViewCommand::hide();
    app->dispatchEvent(std::make_shared<platform::events::Event>(platform::events::Event::ACTIVATE));
    EXPECT_EQ(prompt(), "") << "nothing pending: nothing shown";

    // Drops the calls of the sign-ins above, so that only those of the sign-out are compared.
    calls();
    send(shell::AppStr::LOGIN_OUT_BY_OTHER);
    EXPECT_THAT(calls(), ElementsAre("hasAuthorized 1", "cancelAuthorize 1"));
    EXPECT_TRUE(mediator->isStartAuthor);
}

// Platform 22 gets a path to a local file, while 24 gets the address returned by an upload;
// platform 10 shows what happens when that upload fails.
TEST_F(ShareMediatorTest, SharesWriteThePictureLocallyOrUploadItFirst) {
    start(shell::OS::ANDROID);
    calls();
    auto log = listen({shell::AppStr::SEND_ANALYTICS});
    auto picture = std::make_shared<platform::display::BitmapData>(8, 8, false, 0xFF2266AA);
    auto body = [&](int platform, const char* typed) {
        return Value(Object::make(
            {{"platform", Value(platform)}, {"text", Value(typed)}, {"bitmapData", Value(picture)}}));
    };

    // Empty text is replaced by the default share text, as checked below. The share itself follows
    // later, behind the loading prompt, so the test has to wait for the call.
    send(shell::AppStr::SHARE_TO_OTHERS, body(22, ""));
    EXPECT_EQ(prompt(), text("prepare_share") + " +loading");
    ASSERT_TRUE(waitFor([&] { return !social->calls.empty(); }));
    const std::string local = storage.path() + ShareMediator::LOCAL_PICTURE;
    EXPECT_TRUE(std::filesystem::is_regular_file(local));
    ASSERT_EQ(social->calls[0].function, "shareContent");
    EXPECT_EQ(social->calls[0].args[0].toInt32(), 22);
    EXPECT_EQ(social->calls[0].args[1].get("imagePath").toString(), local);
    EXPECT_EQ(social->calls[0].args[1].get("text").toString(), text("shareconf_defaltstr"));
    EXPECT_EQ(prompt(), "");
    calls();

    serverAnswers("reply", R"({"success":1,"imgurl":"http://pics/x.jpg"})");
    send(shell::AppStr::SHARE_TO_OTHERS, body(24, "see this"));
    ASSERT_TRUE(waitFor([&] { return !social->calls.empty(); }));
    EXPECT_EQ(lastRequest().get("path").toString(), "/shareimg/upload.php");
    EXPECT_EQ(social->calls[0].args[0].toInt32(), 24);
    EXPECT_EQ(social->calls[0].args[1].get("imageUrl").toString(), "http://pics/x.jpg");
    EXPECT_EQ(social->calls[0].args[1].get("text").toString(), "see this");
    calls();

    serverAnswers("status500");
    send(shell::AppStr::SHARE_TO_OTHERS, body(10, "x"));
    ASSERT_TRUE(waitFor([&] { return prompt() == text("share_failed"); }));
    EXPECT_TRUE(calls().empty()) << "a failed upload shares nothing";

    result(23, "9", 1);
    EXPECT_EQ(prompt(), "分享成功 +success");
    // Platform 99 reports success like 23 before it, but the log still holds one note, the one for
    // 23.
    result(99, "9", 1);
    EXPECT_THAT(log->notes, ElementsAre("send_analytics=[object Object]"))
        << "no label for an unknown platform";
}

// Registration depends on the system type at the moment of the call, so the type is set before
// each one.
TEST_F(ShareMediatorTest, StartUpRegistersBothOnMobileSystemsAndNeitherOnLinux) {
    auto facade = shell::mvc::Facade::getInstance();
    shell::OS::setOsTypeForTests(shell::OS::LINUX);
    account::mediator::registerMobileMediators();
    EXPECT_EQ(facade->retrieveMediator(ShareMediator::NAME), nullptr);
    EXPECT_EQ(facade->retrieveMediator(account::mediator::AnalyticsMediator::NAME), nullptr);
    // With neither mediator registered, these two have no check of their own: the test only needs
    // them to pass without an effect that stops it.
    send(shell::AppStr::SHARE_TO_OTHERS, Value(Object::make()));
    send(shell::AppStr::SEND_ANALYTICS, Value(Object::make()));

    shell::OS::setOsTypeForTests(shell::OS::ANDROID);
    account::mediator::registerMobileMediators();
    EXPECT_NE(facade->retrieveMediator(ShareMediator::NAME), nullptr);
    EXPECT_NE(facade->retrieveMediator(account::mediator::AnalyticsMediator::NAME), nullptr);
    // The fixture's destructor removes only ShareMediator, so this one has to go here.
    facade->removeMediator(account::mediator::AnalyticsMediator::NAME);
}

// Covers the refusal of a plain http server elsewhere. The Android sign-in test above covers the
// other side, with its request reaching the recording server on this machine.
TEST_F(ShareMediatorTest, TheAppLoginGoesOnlyOverHttpsOrToThisMachine) {
    auto s = platform::system::Settings::current();
    s.server = "http://accounts.example";
    platform::system::Settings::setCurrent(s);
    start(shell::OS::ANDROID);
    // Counted after start(), so only requests caused by the sign-in can make a difference.
    const int before = requestCount();
    auto log = listen({shell::AppStr::LOGIN_SUCCESSFULLY});
    send(shell::AppStr::LOGIN_BY_SINA);
    result(1, "8", 1, Value(Object::make({{"id", Value("7")}, {"name", Value("Bo")}})));
    // Checked without turning the loop: the refusal comes while the user's data is being handled,
    // before a request exists.
    EXPECT_EQ(prompt(), text("login_failed"));
    EXPECT_EQ(requestCount(), before) << "nothing was sent";
    EXPECT_TRUE(log->notes.empty());
}
