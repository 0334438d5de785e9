/*
 * Supplies the layer's class record and finds the open popups by testing each child's runtime
 * type, so no second list has to be kept in step with the display tree.
 */
#include "popups/view/TopLevelContainer.h"

#include "platform/lang/ClassInfo.h"
#include "popups/view/PopupViewAbstract.h"

namespace popups::view {

platform::lang::ClassInfo& TopLevelContainer::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::TopLevelContainer",
                                          &Sprite::staticClassInfo());
    return info;
}

std::vector<std::shared_ptr<PopupViewAbstract>> TopLevelContainer::getPopupViewAbstractArray() const {
    // The list shares ownership, so a popup in it outlives its removal from the layer while a
    // caller walks the result.
    std::vector<std::shared_ptr<PopupViewAbstract>> popups;
    for (int i = 0; i < numChildren(); ++i)
        if (auto popup = std::dynamic_pointer_cast<PopupViewAbstract>(getChildAt(i))) popups.push_back(popup);
    return popups;
}

} // namespace popups::view
