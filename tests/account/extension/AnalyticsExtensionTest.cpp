/*
 * Drives the analytics wrapper against a recording bridge context and compares the recorded calls,
 * each an action name followed by its JSON parameters, with a literal list in call order. The
 * trace output is redirected meanwhile, so the first traced line can be checked as well. A second
 * test runs the wrapper with no recording context installed and expects null answers.
 */
#include "account/extension/AnalyticsExtension.h"

#include "account/BridgeCalls.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"

#include <gmock/gmock.h>

using account::extension::AnalyticsExtension;
using platform::lang::Value;
using testing::ElementsAre;

TEST(AnalyticsExtension, EachOperationIsOneCallWithItsActionAndParams) {
    test::RecordingExtensionContext::Install install;
    std::vector<std::string> traces;
    // The lambda refers to the local `traces`, so the earlier output has to be put back before
    // this test returns; otherwise a later trace would write into a destroyed vector.
    auto oldTrace = platform::setTraceOutput([&](std::string_view line) { traces.emplace_back(line); });
    {
        // The inner scope ends the wrapper's life before the calls are compared; `install.made`
        // still holds the context with its record.
        AnalyticsExtension um;
        ASSERT_EQ(install.made.size(), 1u);
        EXPECT_EQ(install.made[0]->extensionID, "demo.xcodeane");
        EXPECT_EQ(install.made[0]->contextType, "");
        install.made[0]->result = Value(42); // not a text: the facade gives null
        EXPECT_TRUE(um.initAnalytics().isNull());
        um.resume();
        um.pause();
        // A count of 0 is left out of the parameters, while 3 is sent as "acc":3. A null label, by
        // contrast, stays in the object as null.
        um.onEvent(Value("e"), 0);
        um.onEvent(Value("e"), 3);
        um.onGroupEvent(Value("g"), Value("l"));
        um.onGroupEvent(Value("g"), Value::null(), 2);
        um.setPlayerInfo("7", 12, 1, "app");
        um.setPlayerLevel("3");
        um.addAlias(Value("9"));
        um.removeAlias(Value("9"));
        um.update();
        um.joinQQGroup("ignored");
        um.onSocialShareEvent(1, "u", "n", "w", 0);
        install.made[0]->sendStatus("any", "thing"); // ignored

        // Another application opening this one by a link; an invoke without
        // arguments sends nothing.
        auto app = platform::desktop::NativeApplication::nativeApplication();
        app->dispatchInvoke({"zv://open", "other.app"});
        app->dispatchInvoke({});
    }
    platform::setTraceOutput(oldTrace);
    EXPECT_THAT(
        accounttest::bridgeCalls(*install.made[0]),
        ElementsAre(
            R"(initAnalytics {"sessionContinueMillis":60000,"canAutoLocation":true,"isDebug":false})",
            "resume null", "pause null", R"(onEvent {"event_id":"e"})", R"(onEvent {"event_id":"e","acc":3})",
            R"(onGroupEvent {"event_id":"g","label":"l"})",
            R"(onGroupEvent {"event_id":"g","label":null,"acc":2})",
            R"(setPlayerInfo {"id":"7","age":12,"gender":1,"source":"app"})",
            R"(setPlayerLevel {"level":"3"})", R"(addAlias {"item":"9"})", R"(removeAlias {"item":"9"})",
            "iosUpdate {}", R"(joinQQGroup {"url":"ignored"})",
            R"(onSocialShareEvent {"platform":1,"user_id":"u","user_name":"n","weibo_id":"w","gender":0})",
            R"(handleOpenURL {"url":"zv://open","source_app":"other.app","annotation":null})"));
    ASSERT_FALSE(traces.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(traces[0].rfind("params = {\"action\":\"initAnalytics\"", 0), 0u) << traces[0];
}

TEST(AnalyticsExtension, WithoutTheExtensionCallsGoNowhere) {
    // No Install stands in this test, so the wrapper gets no context, and a call has to return
    // null without reaching for one.
    AnalyticsExtension um;
    EXPECT_EQ(um.context(), nullptr);
    EXPECT_TRUE(um.onGroupEvent(Value("g"), Value("l")).isNull());
}
