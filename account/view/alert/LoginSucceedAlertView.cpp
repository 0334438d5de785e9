#include "account/view/alert/LoginSucceedAlertView.h"

#include "platform/lang/ClassInfo.h"
#include "popups/command/AlertViewCommand.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Notifier.h"

namespace account::view::alert {

namespace {

void announceAfterSignIn(const std::string& name) {
    std::make_shared<shell::mvc::Notifier>()->sendNotification(name);
}

} // namespace

platform::lang::ClassInfo& LoginSucceedAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::LoginSucceedAlertView",
                                          &AlertViewAbstract::staticClassInfo());
    return info;
}

LoginSucceedAlertView::LoginSucceedAlertView(std::string titleString)
    : AlertViewAbstract(std::move(titleString)) {
    type = NAME;
}

std::shared_ptr<shell::base::BaseButton> LoginSucceedAlertView::okButton() {
    using shell::base::BaseScale9Image;
    okButtonDefaultSkin = std::make_shared<BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_up"), 1);
    okButtonDownSkin = std::make_shared<BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_down"), 1);
    okButtonDefaultSkin->setWidth(377);
    okButtonDefaultSkin->setHeight(100);
    return AlertViewAbstract::okButton();
}

void LoginSucceedAlertView::initialize() {
    AlertViewAbstract::initialize();
    const auto& ok = okButtonInstance();
    ok->setX(bgW / 2 - okButtonDefaultSkin->width() / 2);
    ok->setY(bgH - okButtonDefaultSkin->height() - 80);
    ok->textFormat->size = 30;
    setTitleIcon(getImage(shell::TextureStr::TEXTURE_ATLAS1, "yes_icon(green)"));
}

void LoginSucceedAlertView::buttonTriggered(const platform::lang::Value& e) {
    AlertViewAbstract::buttonTriggered(e);
    auto event = e.asNative<scene::events::Event>();
    if (event && okButtonInstance() && event->currentTargetPointer() == okButtonInstance().get()) {
        announceAfterSignIn(shell::AppStr::GET_USER_DATA_COMMAND);
        popups::command::AlertViewCommand::hide();
        announceAfterSignIn(CHANGE_PERSONAL_VIEW_STATE);
    }
}

} // namespace account::view::alert
