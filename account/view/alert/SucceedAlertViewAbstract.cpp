/*
 * Builds and handles the single-button success alert. okButton prepares the skins, initialize
 * places the finished button and adds the tick, and buttonTriggered runs the subclass hook, takes
 * the alert down and then announces the change. The default skin is shared state: initialize
 * measures it, so okButton must have run by then.
 */
#include "account/view/alert/SucceedAlertViewAbstract.h"

#include "popups/command/AlertViewCommand.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Notifier.h"

namespace account::view::alert {

SucceedAlertViewAbstract::SucceedAlertViewAbstract(std::string titleString)
    : AlertViewAbstract(std::move(titleString)) {}

void SucceedAlertViewAbstract::announce(const std::string& name) {
    std::make_shared<shell::mvc::Notifier>()->sendNotification(name);
}

// The skins are set before the base makes the button, and only the default one is given a size.
std::shared_ptr<shell::base::BaseButton> SucceedAlertViewAbstract::okButton() {
    using shell::base::BaseScale9Image;
    okButtonDefaultSkin = std::make_shared<BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_up"), 1);
    okButtonDownSkin = std::make_shared<BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_down"), 1);
    okButtonDefaultSkin->setWidth(377);
    okButtonDefaultSkin->setHeight(100);
    return AlertViewAbstract::okButton();
}

void SucceedAlertViewAbstract::initialize() {
    AlertViewAbstract::initialize();
    const auto& ok = okButtonInstance();
    // Centres the button and leaves 80 below it: with bgW 600 and bgH 500, x is 111.5 and y is
    // 320.
    ok->setX(bgW / 2 - okButtonDefaultSkin->width() / 2);
    ok->setY(bgH - okButtonDefaultSkin->height() - 80);
    ok->textFormat->size = 30;
    setTitleIcon(getImage(shell::TextureStr::TEXTURE_ATLAS1, "yes_icon(green)"));
}

void SucceedAlertViewAbstract::buttonTriggered(const platform::lang::Value& e) {
    AlertViewAbstract::buttonTriggered(e);
    auto event = e.asNative<scene::events::Event>();
    if (event && okButtonInstance() && event->currentTargetPointer() == okButtonInstance().get()) {
        // The order matters to subclasses: beforeHide still sees the alert up, and the
        // announcement follows once hide has been called.
        beforeHide();
        popups::command::AlertViewCommand::hide();
        announce(CHANGE_PERSONAL_VIEW_STATE);
    }
}

} // namespace account::view::alert
