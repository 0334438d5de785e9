/*
 * Supplies the class record of the start-up load's event and a copy that keeps its progress.
 */
#include "shell/events/PreLoadEvent.h"

#include "platform/lang/ClassInfo.h"

namespace shell::events {

platform::lang::ClassInfo& PreLoadEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.events::PreLoadEvent",
                                          &Event::staticClassInfo());
    return info;
}

platform::events::EventPtr PreLoadEvent::clone() const {
    auto copy = std::make_shared<PreLoadEvent>(type(), bubbles(), cancelable());
    // The constructor takes no progress, so without this the copy would hold NaN.
    copy->progress = progress;
    return copy;
}

} // namespace shell::events
