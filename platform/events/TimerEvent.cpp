/*
 * Links TimerEvent to Event in the class records and gives its text form, which names four
 * properties because the class adds none.
 */
#include "platform/events/TimerEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& TimerEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::TimerEvent", &Event::staticClassInfo());
    return info;
}

std::string TimerEvent::toString() const {
    return formatToString("TimerEvent", {"type", "bubbles", "cancelable", "eventPhase"});
}

} // namespace platform::events
