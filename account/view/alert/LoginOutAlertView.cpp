/*
 * Asks for confirmation before signing out. OK sends the LOGIN_OUT notification and returns, while
 * a trigger from any other source runs the cancel callback if one is set.
 */
#include "account/view/alert/LoginOutAlertView.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/mvc/Notifier.h"

namespace account::view::alert {

platform::lang::ClassInfo& LoginOutAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::LoginOutAlertView",
                                          &AlertViewAbstract::staticClassInfo());
    return info;
}

LoginOutAlertView::LoginOutAlertView() : AlertViewAbstract(shell::Locale::getInstance().getProperty("exit")) {
    type = NAME;
}

void LoginOutAlertView::initialize() {
    AlertViewAbstract::initialize();
    bodyTextField()->setColor(0x000000);
}

// The base handler is not called here, so neither branch hides the alert itself. An event that is
// no scene Event, or a missing OK button, counts as cancel.
void LoginOutAlertView::buttonTriggered(const platform::lang::Value& e) {
    auto event = e.asNative<scene::events::Event>();
    if (event && okButtonInstance() && event->currentTargetPointer() == okButtonInstance().get()) {
        std::make_shared<shell::mvc::Notifier>()->sendNotification(shell::AppStr::LOGIN_OUT);
        return;
    }
    // Calling a local copy keeps the callback alive even if it clears the member or drops the
    // alert.
    if (auto callback = cancelButtonCallback) callback();
}

} // namespace account::view::alert
