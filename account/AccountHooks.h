#pragma once

#include "popups/command/AlertViewCommand.h"

#include <memory>

namespace laboratory::interfaces {
class ISharePopup;
}

namespace account {

// What the account layer offers the layers below through their static hooks.
// Start-up (app/StartupHooks) installs them; the class list does not.
struct AccountHooks {
    // Sets every hook the layers below call (the model's network check and login
    // popup hider, the prompt service's confirmations, the tool bar's share popup).
    static void install();

    // The prompt service's account confirmations, made in the language of the
    // moment they are first read.
    static popups::command::AlertViewCommand::AlertPtr loginSucceedAlertView();
    static popups::command::AlertViewCommand::AlertPtr registerSucceedAlertView();
    static popups::command::AlertViewCommand::AlertPtr quitAndSwitchUserAlertView();
    // The tool bar's share popup, known below only by its interface.
    static std::shared_ptr<laboratory::interfaces::ISharePopup> sharePopup();
};

} // namespace account
