/*
 * Lets the layers below reach account code through function pointers. install() hands them to the
 * model's third-party sign-in proxy and to the prompt service, which call back later: the proxy to
 * check the network or hide the login popup, the prompt service to build one of the three
 * confirmations made here.
 */
#include "account/AccountHooks.h"

#include "account/view/LoginPopup.h"
#include "account/view/alert/LoginOutAlertView.h"
#include "account/view/alert/LoginSucceedAlertView.h"
#include "account/view/alert/RegisterSucceedAlertView.h"
#include "model/proxy/ThridPartyProxy.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "shell/Locale.h"

namespace account {

using popups::view::alert::AlertViewAbstract;

void AccountHooks::install() {
    using model::proxy::ThridPartyProxy;
    using popups::command::AlertViewCommand;
    ThridPartyProxy::installHooks({
        .checklinkNetAndAlert = &AlertViewCommand::checklinkNetAndAlert,
        .hideLoginPopup = &view::LoginPopup::hideLoginPopup,
    });
    // Addresses are handed over, not alerts, so nothing is built here and no locale text is read
    // until a maker runs.
    AlertViewCommand::installHooks({
        .makeLoginSucceedAlertView = &AccountHooks::loginSucceedAlertView,
        .makeRegisterSucceedAlertView = &AccountHooks::registerSucceedAlertView,
        .makeQuitAndSwitchUserAlertView = &AccountHooks::quitAndSwitchUserAlertView,
    });
}

popups::command::AlertViewCommand::AlertPtr AccountHooks::loginSucceedAlertView() {
    return AlertViewAbstract::create<view::alert::LoginSucceedAlertView>(
        shell::Locale::getInstance().getProperty("login_succeed"));
}

popups::command::AlertViewCommand::AlertPtr AccountHooks::registerSucceedAlertView() {
    return AlertViewAbstract::create<view::alert::RegisterSucceedAlertView>(
        shell::Locale::getInstance().getProperty("register_succeed"));
}

// Passes no text to create(), unlike the two makers above.
popups::command::AlertViewCommand::AlertPtr AccountHooks::quitAndSwitchUserAlertView() {
    return AlertViewAbstract::create<view::alert::LoginOutAlertView>();
}

} // namespace account
