#include "account/AccountClasses.h"
#include "account/AccountHooks.h"
#include "account/view/LoginPopup.h"
#include "laboratory/view/SettingToolView.h"
#include "model/model/ThridPartyProxy.h"
#include "platform/lang/ClassRegistry.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    account::registerAccountClasses();
    // The hooks start-up installs (app/StartupHooks), for the account layer's
    // flows that go through the layers below.
    using popups::command::AlertViewCommand;
    model::model::ThridPartyProxy::checklinkNetAndAlert = &AlertViewCommand::checklinkNetAndAlert;
    model::model::ThridPartyProxy::hideLoginPopup = &account::view::LoginPopup::hideLoginPopup;
    AlertViewCommand::makeLoginSucceedAlertView = &account::AccountHooks::loginSucceedAlertView;
    AlertViewCommand::makeRegisterSucceedAlertView = &account::AccountHooks::registerSucceedAlertView;
    AlertViewCommand::makeQuitAndSwitchUserAlertView = &account::AccountHooks::quitAndSwitchUserAlertView;
    physics::view::SettingToolView::sharePopupFactory = &account::AccountHooks::sharePopup;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
