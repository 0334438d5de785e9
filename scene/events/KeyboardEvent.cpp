/*
 * Describes the keyboard event for reflection. Its class info is built once, on the first call,
 * and chained to Event's; registerClass then adds the codes, the key location and the modifier
 * states as properties read through getters.
 */
#include "scene/events/KeyboardEvent.h"

#include "platform/lang/ClassInfo.h"

namespace scene::events {

platform::lang::ClassInfo& KeyboardEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.events::KeyboardEvent", &Event::staticClassInfo());
    return info;
}

void KeyboardEvent::registerClass() {
    staticClassInfo()
        .property<KeyboardEvent>("charCode", &KeyboardEvent::charCode)
        .property<KeyboardEvent>("keyCode", &KeyboardEvent::keyCode)
        .property<KeyboardEvent>("keyLocation", &KeyboardEvent::keyLocation)
        .property<KeyboardEvent>("altKey", &KeyboardEvent::altKey)
        .property<KeyboardEvent>("ctrlKey", &KeyboardEvent::ctrlKey)
        .property<KeyboardEvent>("shiftKey", &KeyboardEvent::shiftKey);
}

} // namespace scene::events
