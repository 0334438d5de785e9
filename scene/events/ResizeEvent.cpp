/*
 * Stores a new size in the event's data object at construction and reads it back on every query,
 * so width and height have no fields of their own and agree with the data.
 */
#include "scene/events/ResizeEvent.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"

namespace scene::events {

using platform::lang::Object;
using platform::lang::Value;

// A size of 800 by 600 is stored as x = 800, y = 600.
ResizeEvent::ResizeEvent(std::string_view type, int32_t width, int32_t height, bool bubbles)
    : Event(type, bubbles, Value(Object::make({{"x", Value(width)}, {"y", Value(height)}}))) {}

platform::lang::ClassInfo& ResizeEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.events::ResizeEvent", &Event::staticClassInfo());
    return info;
}

void ResizeEvent::registerClass() {
    staticClassInfo()
        .property<ResizeEvent>("width", &ResizeEvent::width)
        .property<ResizeEvent>("height", &ResizeEvent::height);
}

int32_t ResizeEvent::width() const {
    return data().get("x").toInt32();
}

int32_t ResizeEvent::height() const {
    return data().get("y").toInt32();
}

} // namespace scene::events
