#include "app/StartupHooks.h"
#include "laboratory/view/SettingToolView.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/lang/Hook.h"
#include "popups/command/AlertViewCommand.h"

#include <gtest/gtest.h>

#include <functional>

using laboratory::view::SettingToolView;
using model::proxy::ThridPartyProxy;
using popups::command::AlertViewCommand;

namespace {

// Every owner of hooks the lower layers call, cleared and asked.
struct Owner {
    const char* name;
    std::function<void()> clear;
    std::function<bool()> installed;
};

std::vector<Owner> owners() {
    return {
        {"network check and login popup hider", [] { ThridPartyProxy::installHooks({}); },
         &ThridPartyProxy::hooksInstalled},
        {"account confirmations", [] { AlertViewCommand::installHooks({}); },
         &AlertViewCommand::hooksInstalled},
        {"share popup maker", [] { SettingToolView::installHooks({}); }, &SettingToolView::hooksInstalled},
    };
}

} // namespace

// The class lists set no hooks; start-up sets every one of them.
TEST(StartupHooks, StartUpLeavesNoHookUnset) {
    for (auto& owner : owners())
        owner.clear();
    for (auto& owner : owners())
        EXPECT_FALSE(owner.installed()) << owner.name;
    app::installStartupHooks();
    for (auto& owner : owners())
        EXPECT_TRUE(owner.installed()) << owner.name;

    // The social sign-in buttons reach the prompt service's check: always
    // connected on the desktop; with no login popup open, hiding it does nothing.
    EXPECT_TRUE(AlertViewCommand::checklinkNetAndAlert());
}

// A program that skipped start-up's hooks hears of it at the first use, as it
// would of a class it never registered.
TEST(StartupHooks, AHookReadUnsetIsLoudWhereRegistrationIsChecked) {
    AlertViewCommand::reset();
    AlertViewCommand::installHooks({});
    EXPECT_THROW(AlertViewCommand::loginSucceedAlertView(), platform::lang::UnsetHookError);
    EXPECT_THROW(AlertViewCommand::registerSucceedAlertView(), platform::lang::UnsetHookError);
    EXPECT_THROW(AlertViewCommand::quitAndSwitchUserAlertView(), platform::lang::UnsetHookError);

    // A release build reads the unset hook empty, and the caller keeps its quiet default.
    platform::lang::ClassRegistry::setCheckRegistration(false);
    EXPECT_EQ(AlertViewCommand::loginSucceedAlertView(), nullptr);
    platform::lang::ClassRegistry::setCheckRegistration(true);

    app::installStartupHooks();
    AlertViewCommand::reset();
}
