/*
 * Supplies the layer's class record, built once on the first call and linked to Sprite as its
 * base.
 */
#include "popups/view/UnderLevelContainer.h"

#include "platform/lang/ClassInfo.h"

namespace popups::view {

platform::lang::ClassInfo& UnderLevelContainer::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::UnderLevelContainer",
                                          &Sprite::staticClassInfo());
    return info;
}

} // namespace popups::view
