/*
 * Forwards the tool bar's calls to one share popup, which the constructor makes and the wrapper
 * holds for its whole life, shown or not.
 */
#include "app/ToolBarSharePopup.h"

#include "platform/lang/Value.h"
#include "popups/view/SharePopup.h"

namespace app {

ToolBarSharePopup::ToolBarSharePopup()
    : mPopup(popups::view::PopupViewAbstract::create<popups::view::SharePopup>()) {}

bool ToolBarSharePopup::isOnDisplay() const {
    return mPopup->parent() != nullptr;
}

void ToolBarSharePopup::cameraButtonTriggered(const std::string& platform) {
    mPopup->cameraButtonTriggered(platform::lang::Value(platform));
}

void ToolBarSharePopup::addToDisplayList() {
    mPopup->addToDisplayList();
}

} // namespace app
