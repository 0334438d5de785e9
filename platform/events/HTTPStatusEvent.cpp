/*
 * Publishes the status, address and headers of a reply by name and gives the event's text form.
 */
#include "platform/events/HTTPStatusEvent.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"

namespace platform::events {

lang::ClassInfo& HTTPStatusEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::HTTPStatusEvent", &Event::staticClassInfo());
    return info;
}

void HTTPStatusEvent::registerClass() {
    auto& info = staticClassInfo();
    using H = HTTPStatusEvent;
    // Registered without a setter because the class has none: the status comes from the
    // constructor.
    info.property<H>("status", &H::status)
        .property<H>("responseURL", &H::responseURL, &H::setResponseURL)
        // By name the headers read as an Array of {name, value} objects.
        .addProperty("responseHeaders", [](const lang::NativeObject& o) {
            // A new array is built on each read, so changing it leaves the event's own headers
            // alone. Order and repeats are kept: two headers with the same name give two objects,
            // and no headers give an empty array.
            auto out = lang::Array::make();
            for (auto& [n, v] : static_cast<const H&>(o).responseHeaders())
                out->push(
                    lang::Value(lang::Object::make({{"name", lang::Value(n)}, {"value", lang::Value(v)}})));
            return lang::Value(out);
        });
}

std::string HTTPStatusEvent::toString() const {
    return formatToString("HTTPStatusEvent",
                          {"type", "bubbles", "cancelable", "eventPhase", "status", "responseURL"});
}

} // namespace platform::events
