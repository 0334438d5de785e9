/*
 * Checks the platform queries and the queue that holds calls back while the application is
 * inactive. The tests switch the state by sending deactivate and activate events to the one
 * NativeApplication object. A call made while active runs at once; others wait and run in the
 * order they were added at the next activate. The state outlives a test, so a test that
 * deactivates must end with the application active again.
 */
#include "scene/utils/SystemUtil.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/system/Capabilities.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::lang::Value;
using scene::utils::SystemUtil;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

void sendToApplication(const char* type) {
    platform::desktop::NativeApplication::nativeApplication()->dispatchEvent(
        std::make_shared<platform::events::Event>(type));
}

} // namespace

TEST(SystemUtil, KnowsThePlatformAndTheApplication) {
    EXPECT_EQ(SystemUtil::platform(), platform::system::Capabilities::version().substr(0, 3));
    // Ties the test to a Linux build, where the version text starts with these three letters.
    EXPECT_EQ(SystemUtil::platform(), "LNX");
    EXPECT_TRUE(SystemUtil::isDesktop());
    EXPECT_TRUE(SystemUtil::isNativeApp());
}

TEST(SystemUtil, PostponesCallsWhileInactive) {
    ListenerSpy spy;
    EXPECT_TRUE(SystemUtil::isApplicationActive());
    SystemUtil::executeWhenApplicationIsActive(spy.listener("now", 1), 7);
    ASSERT_THAT(spy.tags(), ElementsAre("now"));
    EXPECT_EQ(spy.calls()[0].args[0].toNumber(), 7);

    sendToApplication("deactivate");
    EXPECT_FALSE(SystemUtil::isApplicationActive());
    // Arguments go as given, not fitted to the declared parameters.
    SystemUtil::executeWhenApplicationIsActive(spy.listener("first", 0), 1, 2);
    SystemUtil::executeWhenApplicationIsActive(spy.listener("second", 1), Value("x"));
    // Still only the call made before the deactivation; the two later ones are waiting.
    EXPECT_EQ(spy.calls().size(), 1u);

    sendToApplication("activate");
    EXPECT_THAT(spy.tags(), ElementsAre("now", "first", "second"));
    EXPECT_EQ(spy.calls()[1].args.size(), 2u);
    EXPECT_EQ(spy.calls()[2].args[0].toString(), "x");
    // The queue was emptied by the first activation, so a second one must not repeat the calls.
    sendToApplication("activate");
    EXPECT_EQ(spy.calls().size(), 3u);
}

TEST(SystemUtil, AThrowingCallLeavesTheRestQueued) {
    ListenerSpy spy;
    SystemUtil::initialize();
    sendToApplication("deactivate");
    SystemUtil::executeWhenApplicationIsActive(
        spy.listener("boom", 0, [](auto) { throw std::runtime_error("postponed call failed"); }));
    SystemUtil::executeWhenApplicationIsActive(spy.listener("after", 0));
    // The exception passes through the event dispatch to the sender. The spy has recorded "boom"
    // by then, and "after" has not run.
    EXPECT_THROW(sendToApplication("activate"), std::runtime_error);
    EXPECT_THAT(spy.tags(), ElementsAre("boom"));
    // The call that threw has left the queue, so only "after" runs now; otherwise "boom" would
    // throw again here.
    sendToApplication("activate");
    EXPECT_THAT(spy.tags(), ElementsAre("boom", "after"));
}
