/*
 * Puts an email and password form on a page and turns its OK button into a registration request.
 * The form hands both texts to the view, which checks them and then either shows the error or
 * sends REGISTER_COMMAND and puts up a "registering" prompt. The outcome of the registration is
 * not handled here.
 */
#include "account/view/RegisterView.h"

#include "account/view/LoginPopup.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "shell/AppStr.h"
#include "shell/mvc/Notifier.h"

namespace account::view {

using platform::lang::Value;
using popups::command::AlertViewCommand;
using popups::view::alert::AlertIconAssets;

// The static is built on the first call, and its argument builds the base class's record before
// it.
platform::lang::ClassInfo& RegisterView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::RegisterView",
                                          &BaseSprite::staticClassInfo());
    return info;
}

RegisterView::RegisterView() {
    mForm = std::make_shared<component::TextInputPassWord>(getLocaleString("please_enter_your_email"),
                                                           getLocaleString("please_enter_your_password"),
                                                           getLocaleString("ok"), false, true, false, true);
    // The view owns the form and the form owns this callback, so a shared pointer to the view in
    // here would keep both alive for good.
    mForm->okButtonTriggered = [this](const std::string& a, const std::string& b) {
        textInputPassWordOkButtonTriggered(a, b);
    };
    mForm->setX(0);
    addChild(mForm);
}

std::string RegisterView::validationTextInputText(const std::string& accountText,
                                                  const std::string& passwordText) {
    // Uses the login page's rules, so both pages accept the same input. An empty string means the
    // pair is accepted.
    return LoginPopup::validate(accountText, passwordText);
}

void RegisterView::textInputPassWordOkButtonTriggered(const std::string& str1, const std::string& str2) {
    const std::string error = validationTextInputText(str1, str2);
    if (!error.empty()) {
        AlertViewCommand::popUpPrompts(error, 1000, AlertIconAssets::failureFace());
        return;
    }
    // The keys "email" and "password" are what the command's handler has to read the values by.
    std::make_shared<shell::mvc::Notifier>()->sendNotification(
        shell::AppStr::REGISTER_COMMAND,
        Value(platform::lang::Object::make({{"email", Value(str1)}, {"password", Value(str2)}})));
    AlertViewCommand::popUpPrompts(getLocaleString("registering"), -1, AlertIconAssets::loading());
}

} // namespace account::view
