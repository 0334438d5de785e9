/*
 * Enters the event classes into the shared class registry in one call.
 */
#include "platform/events/EventClasses.h"

#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::events {

void registerEventClasses() {
    auto& registry = lang::ClassRegistry::instance();
    // Each staticClassInfo() call builds that class's info on first use, so the order of the list
    // does not decide when a base class is ready. A new event class has to be added here to be
    // entered by this function. The by-name members are not filled here; that is the work of the
    // separate registerClass() functions.
    for (const lang::ClassInfo* info :
         {&Event::staticClassInfo(), &EventDispatcher::staticClassInfo(), &ErrorEvent::staticClassInfo(),
          &FocusEvent::staticClassInfo(), &HTTPStatusEvent::staticClassInfo(),
          &IOErrorEvent::staticClassInfo(), &KeyboardEvent::staticClassInfo(), &MouseEvent::staticClassInfo(),
          &ProgressEvent::staticClassInfo(), &SecurityErrorEvent::staticClassInfo(),
          &StatusEvent::staticClassInfo(), &TimerEvent::staticClassInfo(), &TouchEvent::staticClassInfo(),
          &UncaughtErrorEvent::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::events
