/*
 * Gives StatusEvent its class description, by-name properties and text form.
 */
#include "platform/events/StatusEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& StatusEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::StatusEvent", &Event::staticClassInfo());
    return info;
}

void StatusEvent::registerClass() {
    auto& info = staticClassInfo();
    using S = StatusEvent;
    // Both properties have a setter, so a value set by name replaces the one given to the
    // constructor.
    info.property<S>("code", &S::code, &S::setCode).property<S>("level", &S::level, &S::setLevel);
}

std::string StatusEvent::toString() const {
    return formatToString("StatusEvent", {"type", "bubbles", "cancelable", "eventPhase", "code", "level"});
}

} // namespace platform::events
