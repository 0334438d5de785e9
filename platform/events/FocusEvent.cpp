/*
 * Gives FocusEvent its class description, by-name properties and text form.
 */
#include "platform/events/FocusEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& FocusEvent::staticClassInfo() {
    // Built on the first call and shared from then on; asking for Event's info in the initialiser
    // makes sure the parent's info exists first.
    static lang::ClassInfo info("platform.events::FocusEvent", &Event::staticClassInfo());
    return info;
}

void FocusEvent::registerClass() {
    auto& info = staticClassInfo();
    using F = FocusEvent;
    info.property<F>("relatedObject", &F::relatedObject, &F::setRelatedObject)
        .property<F>("shiftKey", &F::shiftKey, &F::setShiftKey)
        .property<F>("keyCode", &F::keyCode, &F::setKeyCode);
}

std::string FocusEvent::toString() const {
    return formatToString("FocusEvent", {"type", "bubbles", "cancelable", "eventPhase", "relatedObject",
                                         "shiftKey", "keyCode"});
}

} // namespace platform::events
