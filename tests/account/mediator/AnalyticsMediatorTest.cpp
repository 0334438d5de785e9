/*
 * Checks how the analytics mediator turns shell notifications and application activity into bridge
 * calls, and how that differs by system. Notifications go through the facade and activity events
 * through the native application, while a recording context captures what reaches the bridge.
 * Android and iOS share the same reporting, but joining the group takes a different path on each.
 * On Linux no bridge is made. The OS type has to be set before the mediator is created, since each
 * test relies on it at that point.
 */
#include "account/mediator/AnalyticsMediator.h"

#include "account/BridgeCalls.h"
#include "account/extension/AnalyticsExtension.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/lang/Object.h"
#include "shell/AppStr.h"
#include "shell/OS.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Facade.h"

#include <gmock/gmock.h>

using account::mediator::AnalyticsMediator;
using platform::lang::Object;
using platform::lang::Value;
using testing::ElementsAre;

namespace {

class AnalyticsMediatorTest : public testing::Test {
  protected:
    void SetUp() override { shell::SingletonReset::resetAll(); }
    // The mediator goes first, so it no longer hears application events while the OS type is put
    // back and the singletons are reset.
    void TearDown() override {
        shell::mvc::Facade::getInstance()->removeMediator(AnalyticsMediator::NAME);
        shell::OS::setOsTypeForTests(shell::OS::LINUX);
        shell::SingletonReset::resetAll();
    }
    static void send(const char* name, Value body = Value::null()) {
        shell::mvc::Facade::getInstance()->sendNotification(name, body);
    }
    static void appEvent(const char* type) {
        platform::desktop::NativeApplication::nativeApplication()->dispatchEvent(
            std::make_shared<platform::events::Event>(type));
    }
    // Lives as long as the fixture, so contexts made at any point of a test are recorded in
    // `made`, in order of creation.
    test::RecordingExtensionContext::Install install;
};

} // namespace

TEST_F(AnalyticsMediatorTest, OnMobileSystemsNotificationsAndActivityReachTheBridge) {
    for (const char* os : {shell::OS::ANDROID, shell::OS::IOS}) {
        shell::OS::setOsTypeForTests(os);
        // Emptied for each system, so that the size check and index 0 refer to the bridge made in
        // this round.
        install.made.clear();
        shell::mvc::Facade::getInstance()->registerMediator(std::make_shared<AnalyticsMediator>());
        ASSERT_EQ(install.made.size(), 1u) << os;
        auto& context = *install.made[0];

        appEvent(platform::events::Event::ACTIVATE); // already active: nothing
        // Only a change of state is reported: the first DEACTIVATE gives "pause null", the
        // repeated one nothing, and the next ACTIVATE gives "resume null". The earlier resume in
        // the expected list comes from the start.
        appEvent(platform::events::Event::DEACTIVATE);
        appEvent(platform::events::Event::DEACTIVATE);
        appEvent(platform::events::Event::ACTIVATE);
        send(shell::AppStr::SEND_ANALYTICS,
             Value(Object::make({{"command", Value("btnclick_elec_set")}, {"label", Value("关于我们")}})));
        send(shell::AppStr::SEND_ANALYTICS, Value(Object::make({{"command", Value("share_elec")}})));
        // The id goes in as the number 42 and reaches the bridge as the text "42".
        send(shell::AppStr::ADD_ALIAS, Value(Object::make({{"id", Value(42)}})));
        send(shell::AppStr::REMOVE_ALIAS, Value(Object::make({{"id", Value(42)}})));
        // Sent to show that an error report adds no bridge call: the expected list ends with
        // removeAlias.
        send(shell::AppStr::REPORT_ERROR, Value(Object::make({{"error", Value("boom")}})));
        auto calls = accounttest::bridgeCalls(context);
        EXPECT_THAT(
            calls,
            ElementsAre(
                R"(initAnalytics {"sessionContinueMillis":60000,"canAutoLocation":true,"isDebug":false})",
                "iosUpdate {}", "resume null", "pause null", "resume null",
                R"(onGroupEvent {"event_id":"btnclick_elec_set","label":"关于我们"})",
                R"(onGroupEvent {"event_id":"share_elec","label":null})", R"(addAlias {"item":"42"})",
                R"(removeAlias {"item":"42"})"))
            << os;
        context.calls.clear();
        shell::mvc::Facade::getInstance()->removeMediator(AnalyticsMediator::NAME);
        // The last event left the mediator active, so one that was still listening would record a
        // pause here.
        appEvent(platform::events::Event::DEACTIVATE);
        EXPECT_TRUE(context.calls.empty()) << "a removed mediator hears no application events";
    }
}

TEST_F(AnalyticsMediatorTest, JoiningTheGroupGoesThroughTheBridgeOnIOSAndTheSharePackageOnAndroid) {
    shell::OS::setOsTypeForTests(shell::OS::IOS);
    shell::mvc::Facade::getInstance()->registerMediator(std::make_shared<AnalyticsMediator>());
    // Drops the start-up calls, so the list below holds the join alone.
    install.made[0]->calls.clear();
    send(shell::AppStr::JOIN_QQ_GROUP);
    EXPECT_THAT(accounttest::bridgeCalls(*install.made[0]), ElementsAre(R"(joinQQGroup {"url":""})"));
    shell::mvc::Facade::getInstance()->removeMediator(AnalyticsMediator::NAME);

    shell::OS::setOsTypeForTests(shell::OS::ANDROID);
    // A static member that outlasts the fixture, which is why the test clears it at the end.
    AnalyticsMediator::qqGroupAndroidKey = "k_1";
    auto proxy = std::make_shared<model::proxy::ThridPartyProxy>();
    shell::mvc::Facade::getInstance()->registerProxy(proxy);
    // Joins and toasts go into one list, so the check also covers that each toast follows its
    // join.
    std::vector<std::string> said;
    std::string answer = "ok";
    auto share = Object::make();
    // `answer` is captured by reference, so changing it between the two sends changes what the
    // same function returns. The answer "ok" leads to the success toast; another text, here "no
    // qq", is itself shown as the toast.
    share->set("joinQQGroup", Value(platform::lang::Function::fromLambda([&](Value link) {
                   said.push_back("join " + link.toString());
                   return Value(answer);
               })));
    share->set("toast", Value(platform::lang::Function::fromLambda(
                            [&](Value text) { said.push_back(text.toString()); })));
    proxy->socialShare = Value(share);
    shell::mvc::Facade::getInstance()->registerMediator(std::make_shared<AnalyticsMediator>());
    send(shell::AppStr::JOIN_QQ_GROUP);
    answer = "no qq";
    send(shell::AppStr::JOIN_QQ_GROUP);
    // The inner address is percent-encoded as a whole and ends with the key: k%3Dk_1 stands for
    // k=k_1.
    const std::string link =
        "join "
        "mqqopensdkapi://bizAgent/qm/"
        "qr?url=https%3A%2F%2Fqm.qq.com%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%3Dapp%26p%3Dandroid%26k%3Dk_1";
    EXPECT_THAT(said, ElementsAre(link, "加群成功", link, "no qq"));
    AnalyticsMediator::qqGroupAndroidKey.clear();
}

TEST_F(AnalyticsMediatorTest, OnLinuxItMakesNoBridgeAndIgnoresEverything) {
    shell::OS::setOsTypeForTests(shell::OS::LINUX);
    auto mediator = std::make_shared<AnalyticsMediator>();
    shell::mvc::Facade::getInstance()->registerMediator(mediator);
    send(shell::AppStr::SEND_ANALYTICS, Value(Object::make({{"command", Value("x")}})));
    send(shell::AppStr::JOIN_QQ_GROUP);
    appEvent(platform::events::Event::ACTIVATE);
    EXPECT_EQ(mediator->um(), nullptr);
    // Checked besides `um()` because it also rules out a bridge that was made and then dropped.
    EXPECT_TRUE(install.made.empty());
    EXPECT_FALSE(mediator->isStart());
}
