/*
 * Extends the shared success alert with one step: a request for the user's data, sent when OK is
 * pressed.
 */
#include "account/view/alert/LoginSucceedAlertView.h"

#include "platform/lang/ClassInfo.h"
#include "shell/AppStr.h"

namespace account::view::alert {

platform::lang::ClassInfo& LoginSucceedAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::LoginSucceedAlertView",
                                          &AlertViewAbstract::staticClassInfo());
    return info;
}

LoginSucceedAlertView::LoginSucceedAlertView(std::string titleString)
    : SucceedAlertViewAbstract(std::move(titleString)) {
    type = NAME;
}

// The base's buttonTriggered calls this before it hides the alert and announces the personal view
// change, so the data request goes out first.
void LoginSucceedAlertView::beforeHide() {
    announce(shell::AppStr::GET_USER_DATA_COMMAND);
}

} // namespace account::view::alert
