#pragma once

#include "popups/command/AlertViewCommand.h"

namespace account {

// What the account layer offers the layers below through their static hooks.
// Start-up (app/StartupHooks) installs them; the class list does not.
struct AccountHooks {
    // Sets every hook of the layers below that the account layer answers (the
    // model's network check and login popup hider, the prompt service's
    // confirmations).
    static void install();

    // The prompt service's account confirmations, made in the language of the
    // moment they are first read.
    static popups::command::AlertViewCommand::AlertPtr loginSucceedAlertView();
    static popups::command::AlertViewCommand::AlertPtr registerSucceedAlertView();
    static popups::command::AlertViewCommand::AlertPtr quitAndSwitchUserAlertView();
};

} // namespace account
