/*
 * Publishes the native dispatcher interface in its class table, so that its event type, event
 * class and dispatch can be reached through a plain NativeObject. Each entry casts the object to
 * INativeDispatcher and calls the virtual method; the cast throws std::bad_cast for an object of
 * another kind.
 */
#include "shell/signals/INativeDispatcher.h"

#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NativeObject.h"

namespace shell::signals {

using platform::lang::NativeObject;
using platform::lang::Value;

platform::lang::ClassInfo& INativeDispatcher::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::INativeDispatcher", &IPrioritySignal::staticClassInfo());
    return info;
}

void INativeDispatcher::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    info.addProperty("eventType",
                     [](const NativeObject& o) {
                         return Value(dynamic_cast<const INativeDispatcher&>(o).eventType());
                     })
        .addProperty("eventClass", [](const NativeObject& o) {
            // The class is given as its name, not as a class object.
            return Value(dynamic_cast<const INativeDispatcher&>(o).eventClass().name());
        });
    info.addMethod("dispatchEvent", [](NativeObject& o, std::span<const Value> args) {
        // Only the first argument is used; a call without arguments passes a null event on to
        // dispatchEvent.
        auto event = args.empty() ? nullptr : args.front().asNative<platform::events::Event>();
        return Value(dynamic_cast<INativeDispatcher&>(o).dispatchEvent(event));
    });
}

} // namespace shell::signals
