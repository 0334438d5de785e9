#include "platform/events/ErrorEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& ErrorEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::ErrorEvent", &Event::staticClassInfo());
    static const bool filled = [] {
        info.property<ErrorEvent>("text", &ErrorEvent::text, &ErrorEvent::setText)
            .property<ErrorEvent>("errorID", &ErrorEvent::errorID);
        return true;
    }();
    (void)filled;
    return info;
}

std::string ErrorEvent::toString() const {
    return formatToString("ErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text"});
}

} // namespace platform::events
