/*
 * Gives SecurityErrorEvent a class description below ErrorEvent and a text form that shows the
 * text but leaves out the error ID.
 */
#include "platform/events/SecurityErrorEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& SecurityErrorEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::SecurityErrorEvent", &ErrorEvent::staticClassInfo());
    return info;
}

std::string SecurityErrorEvent::toString() const {
    return formatToString("SecurityErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text"});
}

} // namespace platform::events
