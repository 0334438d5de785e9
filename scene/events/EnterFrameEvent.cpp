/*
 * Describes the event for reflection: its class info is chained to Event's, and registerClass adds
 * passedTime, read through the getter.
 */
#include "scene/events/EnterFrameEvent.h"

#include "platform/lang/ClassInfo.h"

namespace scene::events {

platform::lang::ClassInfo& EnterFrameEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.events::EnterFrameEvent", &Event::staticClassInfo());
    return info;
}

void EnterFrameEvent::registerClass() {
    staticClassInfo().property<EnterFrameEvent>("passedTime", &EnterFrameEvent::passedTime);
}

} // namespace scene::events
