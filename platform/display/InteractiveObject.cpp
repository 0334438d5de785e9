/*
 * Builds the class record for interactive objects beneath that of display objects, and lists the
 * mouse, Tab and double-click switches in it with getter and setter, so tabEnabled read by name
 * also falls back to its default.
 */
#include "platform/display/InteractiveObject.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display {

lang::ClassInfo& InteractiveObject::staticClassInfo() {
    static lang::ClassInfo info("platform.display::InteractiveObject", &DisplayObject::staticClassInfo());
    return info;
}

void InteractiveObject::registerClass() {
    auto& info = staticClassInfo();
    using I = InteractiveObject;
    info.property<I>("mouseEnabled", &I::mouseEnabled, &I::setMouseEnabled)
        .property<I>("tabEnabled", &I::tabEnabled, &I::setTabEnabled)
        .property<I>("doubleClickEnabled", &I::doubleClickEnabled, &I::setDoubleClickEnabled);
}

} // namespace platform::display
