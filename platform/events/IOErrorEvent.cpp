/*
 * Names ErrorEvent as the parent class of IOErrorEvent and gives the text form, which lists the
 * text but not the error ID.
 */
#include "platform/events/IOErrorEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& IOErrorEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::IOErrorEvent", &ErrorEvent::staticClassInfo());
    return info;
}

std::string IOErrorEvent::toString() const {
    return formatToString("IOErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text"});
}

} // namespace platform::events
