/*
 * Builds the event's class record on first use, with Event's record passed in as its parent.
 */
#include "tween/events/TweenEvent.h"

#include "platform/lang/ClassInfo.h"

namespace tween::events {

platform::lang::ClassInfo& TweenEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.events::TweenEvent", &Event::staticClassInfo());
    return info;
}

} // namespace tween::events
