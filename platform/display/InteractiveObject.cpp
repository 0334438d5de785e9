#include "platform/display/InteractiveObject.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display {

lang::ClassInfo& InteractiveObject::staticClassInfo() {
    static lang::ClassInfo info("platform.display::InteractiveObject", &DisplayObject::staticClassInfo());
    static const bool filled = [] {
        using I = InteractiveObject;
        info.property<I>("mouseEnabled", &I::mouseEnabled, &I::setMouseEnabled)
            .property<I>("doubleClickEnabled", &I::doubleClickEnabled, &I::setDoubleClickEnabled);
        return true;
    }();
    (void)filled;
    return info;
}

} // namespace platform::display
