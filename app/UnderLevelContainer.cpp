/*
 * Supplies this container's class record, a function-local static made on first use and chained to
 * the sprite's record.
 */
#include "app/UnderLevelContainer.h"

#include "platform/lang/ClassInfo.h"

namespace app {

platform::lang::ClassInfo& UnderLevelContainer::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::UnderLevelContainer",
                                          &Sprite::staticClassInfo());
    return info;
}

} // namespace app
