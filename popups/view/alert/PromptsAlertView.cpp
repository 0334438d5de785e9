/*
 * Reduces the alert to a plain notice through the base's factory hooks. The band and button hooks
 * return null and the constructor passes an empty title, so the base builds just the panel. With
 * no band, bgH is the panel's own height, and texts and pictures centre on the panel alone.
 */
#include "popups/view/alert/PromptsAlertView.h"

#include "platform/lang/ClassInfo.h"
#include "shell/base/BaseButton.h"

namespace popups::view::alert {

platform::lang::ClassInfo& PromptsAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::PromptsAlertView",
                                          &AlertViewAbstract::staticClassInfo());
    return info;
}

PromptsAlertView::PromptsAlertView(std::string) : AlertViewAbstract("") {
    // Light text on the dark prompt box.
    bodyTextColor = 0xCCCCCC;
}

void PromptsAlertView::initialize() {
    AlertViewAbstract::initialize();
    type = NAME;
}

void PromptsAlertView::buttonTriggered(const platform::lang::Value&) {}

scene::display::DisplayObjectPtr PromptsAlertView::alertBackgroundSkin() {
    // Set before the base version runs, since that is where these presets are read.
    alertBackgroundSkinWidth = 350;
    alertBackgroundSkinHeight = 350;
    alertBackgroundSkinBgString = "alert_bg";
    return AlertViewAbstract::alertBackgroundSkin();
}

scene::display::DisplayObjectPtr PromptsAlertView::alertBackgroundTitleSkin() {
    return nullptr;
}

std::shared_ptr<shell::base::BaseButton> PromptsAlertView::okButton() {
    return nullptr;
}

std::shared_ptr<shell::base::BaseButton> PromptsAlertView::cancelButton() {
    return nullptr;
}

} // namespace popups::view::alert
