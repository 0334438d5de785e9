/*
 * Gives ProgressEvent its class description, by-name byte counts and text form.
 */
#include "platform/events/ProgressEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

lang::ClassInfo& ProgressEvent::staticClassInfo() {
    // Built once, on the first call. registerClass adds the properties later; until then the info
    // has only its name and parent.
    static lang::ClassInfo info("platform.events::ProgressEvent", &Event::staticClassInfo());
    return info;
}

void ProgressEvent::registerClass() {
    auto& info = staticClassInfo();
    using P = ProgressEvent;
    info.property<P>("bytesLoaded", &P::bytesLoaded, &P::setBytesLoaded)
        .property<P>("bytesTotal", &P::bytesTotal, &P::setBytesTotal);
}

std::string ProgressEvent::toString() const {
    return formatToString("ProgressEvent",
                          {"type", "bubbles", "cancelable", "eventPhase", "bytesLoaded", "bytesTotal"});
}

} // namespace platform::events
