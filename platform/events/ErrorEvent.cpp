/*
 * Registers the error event's class and its by-name properties, and gives its text form.
 */
#include "platform/events/ErrorEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& ErrorEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::ErrorEvent", &Event::staticClassInfo());
    return info;
}

void ErrorEvent::registerClass() {
    auto& info = staticClassInfo();
    // `errorID` is registered with a getter alone, while `text` also has a setter.
    info.property<ErrorEvent>("text", &ErrorEvent::text, &ErrorEvent::setText)
        .property<ErrorEvent>("errorID", &ErrorEvent::errorID);
}

std::string ErrorEvent::toString() const {
    return formatToString("ErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text"});
}

} // namespace platform::events
