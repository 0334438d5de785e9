/*
 * Checks that the platform's own maker yields no native extension, and that a test can put a
 * recording maker in its place for a limited scope. While the guard lives, contexts made through
 * the normal factory are recorded, along with the calls they receive, and can send status events
 * back.
 */
#include "platform/external/ExtensionContext.h"

#include "platform/events/StatusEvent.h"
#include "support/RecordingExtensionContext.h"

#include <gtest/gtest.h>

using platform::external::ExtensionContext;

TEST(ExtensionContext, LinuxHasNoNativeExtensions) {
    EXPECT_EQ(ExtensionContext::createExtensionContext("any.extension", ""), nullptr);
}

TEST(ExtensionContext, TestMakerRecordsCallsAndSendsStatusEvents) {
    {
        // The guard has to exist before the context is requested, since the factory uses whichever
        // maker is installed at that moment.
        test::RecordingExtensionContext::Install install;
        auto context = ExtensionContext::createExtensionContext("demo.ext", "");
        ASSERT_EQ(install.made.size(), 1u);
        EXPECT_EQ(install.made[0]->extensionID, "demo.ext");
        platform::lang::Value arg("x");
        context->call("fn", std::span(&arg, 1));
        ASSERT_EQ(install.made[0]->calls.size(), 1u);
        EXPECT_EQ(install.made[0]->calls[0].function, "fn");
        EXPECT_EQ(install.made[0]->calls[0].args[0].toString(), "x");

        std::string seen;
        context->addEventListener(platform::events::StatusEvent::STATUS,
                                  platform::lang::Function::fromLambda([&](platform::lang::Value e) {
                                      auto status = e.asNative<platform::events::StatusEvent>();
                                      seen = status->code() + "|" + status->level();
                                  }));
        // The event is delivered before sendStatus returns, so the result can be checked at once.
        install.made[0]->sendStatus("SSDK_PA", "{}");
        EXPECT_EQ(seen, "SSDK_PA|{}");
    }
    EXPECT_EQ(ExtensionContext::createExtensionContext("demo.ext", ""), nullptr)
        << "the guard restores the build's maker";
}
