/*
 * Gives the container its class record, built once at the first call with the sprite's record as
 * base.
 */
#include "app/TopLevelContainer.h"

#include "platform/lang/ClassInfo.h"

namespace app {

platform::lang::ClassInfo& TopLevelContainer::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::TopLevelContainer",
                                          &Sprite::staticClassInfo());
    return info;
}

} // namespace app
