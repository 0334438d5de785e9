#include "app/StartupHooks.h"
#include "laboratory/view/SettingToolView.h"
#include "model/proxy/ThridPartyProxy.h"
#include "popups/command/AlertViewCommand.h"

#include <gtest/gtest.h>

#include <functional>

using model::proxy::ThridPartyProxy;
using popups::command::AlertViewCommand;

// The class lists set no hooks; start-up sets every one of them.
TEST(StartupHooks, StartUpSetsEveryHookTheLowerLayersCall) {
    struct Hook {
        const char* name;
        std::function<void()> clear;
        std::function<bool()> set;
    } hooks[] = {
        {"network check", [] { ThridPartyProxy::checklinkNetAndAlert = nullptr; },
         [] { return bool(ThridPartyProxy::checklinkNetAndAlert); }},
        {"login popup hider", [] { ThridPartyProxy::hideLoginPopup = nullptr; },
         [] { return bool(ThridPartyProxy::hideLoginPopup); }},
        {"login confirmation", [] { AlertViewCommand::makeLoginSucceedAlertView = nullptr; },
         [] { return bool(AlertViewCommand::makeLoginSucceedAlertView); }},
        {"register confirmation", [] { AlertViewCommand::makeRegisterSucceedAlertView = nullptr; },
         [] { return bool(AlertViewCommand::makeRegisterSucceedAlertView); }},
        {"switch user confirmation", [] { AlertViewCommand::makeQuitAndSwitchUserAlertView = nullptr; },
         [] { return bool(AlertViewCommand::makeQuitAndSwitchUserAlertView); }},
        {"share popup maker", [] { laboratory::view::SettingToolView::sharePopupFactory = nullptr; },
         [] { return bool(laboratory::view::SettingToolView::sharePopupFactory); }},
    };
    for (auto& hook : hooks)
        hook.clear();
    app::installStartupHooks();
    for (auto& hook : hooks)
        EXPECT_TRUE(hook.set()) << hook.name;

    // The social sign-in buttons reach the prompt service's check: always
    // connected on the desktop; with no login popup open, hiding it does nothing.
    EXPECT_TRUE(ThridPartyProxy::checklinkNetAndAlert());
    ThridPartyProxy::hideLoginPopup();
}
