/*
 * Implements an event with one Value as payload and the access to it by name. registerClass adds
 * the property to the ClassInfo that staticClassInfo builds on first use, with the info of the
 * base event as its parent.
 */
#include "util/event/TEvent.h"

#include "platform/lang/ClassInfo.h"

namespace util::event {

using platform::lang::NativeObject;
using platform::lang::Value;

TEvent::TEvent(std::string type, Value data_, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data(std::move(data_)) {}

platform::lang::ClassInfo& TEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("util.event::TEvent", &Event::staticClassInfo());
    return info;
}

void TEvent::registerClass() {
    auto& info = staticClassInfo();
    // The casts rely on these accessors being called for TEvent objects only.
    info.addProperty(
        "data", [](const NativeObject& o) { return static_cast<const TEvent&>(o).data; },
        [](NativeObject& o, const Value& v) { static_cast<TEvent&>(o).data = v; });
}

} // namespace util::event
