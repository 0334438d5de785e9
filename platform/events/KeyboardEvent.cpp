/*
 * Implements the keyboard event: construction, copying, the by-name properties and the text form.
 * The properties go through the same getters and setters that C++ callers use, so a change made by
 * name is seen from C++ and the other way round.
 */
#include "platform/events/KeyboardEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

// The three numbers share one type, as do the flags, so the compiler does not catch swapped
// arguments: ("keyDown", true, false, 97, 65) gives charCode 97, keyCode 65 and keyLocation 0.
KeyboardEvent::KeyboardEvent(std::string type, bool bubbles, bool cancelable, uint32_t charCode,
                             uint32_t keyCode, uint32_t keyLocation, bool ctrlKey, bool altKey, bool shiftKey)
    : Event(std::move(type), bubbles, cancelable), mCharCode(charCode), mKeyCode(keyCode),
      mKeyLocation(keyLocation), mCtrlKey(ctrlKey), mAltKey(altKey), mShiftKey(shiftKey) {}

lang::ClassInfo& KeyboardEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::KeyboardEvent", &Event::staticClassInfo());
    return info;
}

void KeyboardEvent::registerClass() {
    auto& info = staticClassInfo();
    using K = KeyboardEvent;
    info.property<K>("charCode", &K::charCode, &K::setCharCode)
        .property<K>("keyCode", &K::keyCode, &K::setKeyCode)
        .property<K>("keyLocation", &K::keyLocation, &K::setKeyLocation)
        .property<K>("ctrlKey", &K::ctrlKey, &K::setCtrlKey)
        .property<K>("altKey", &K::altKey, &K::setAltKey)
        .property<K>("shiftKey", &K::shiftKey, &K::setShiftKey);
}

EventPtr KeyboardEvent::clone() const {
    return std::make_shared<KeyboardEvent>(*this);
}

std::string KeyboardEvent::toString() const {
    return formatToString("KeyboardEvent", {"type", "bubbles", "cancelable", "eventPhase", "charCode",
                                            "keyCode", "keyLocation", "ctrlKey", "altKey", "shiftKey"});
}

} // namespace platform::events
