#include "app/StartupHooks.h"

#include "account/AccountHooks.h"
#include "account/view/LoginPopup.h"
#include "laboratory/view/SettingToolView.h"
#include "model/model/ThridPartyProxy.h"
#include "popups/command/AlertViewCommand.h"

namespace app {

void installStartupHooks() {
    using account::AccountHooks;
    using model::model::ThridPartyProxy;
    using popups::command::AlertViewCommand;

    // The social sign-in buttons of the model check the network and close the
    // login popup through these.
    ThridPartyProxy::checklinkNetAndAlert = &AlertViewCommand::checklinkNetAndAlert;
    ThridPartyProxy::hideLoginPopup = &account::view::LoginPopup::hideLoginPopup;
    AlertViewCommand::makeLoginSucceedAlertView = &AccountHooks::loginSucceedAlertView;
    AlertViewCommand::makeRegisterSucceedAlertView = &AccountHooks::registerSucceedAlertView;
    AlertViewCommand::makeQuitAndSwitchUserAlertView = &AccountHooks::quitAndSwitchUserAlertView;
    physics::view::SettingToolView::sharePopupFactory = &AccountHooks::sharePopup;
}

} // namespace app
