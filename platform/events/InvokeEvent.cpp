/*
 * Builds the event for a start of the application and publishes its directory and arguments by
 * name, both without setters.
 */
#include "platform/events/InvokeEvent.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"

namespace platform::events {

// A null arguments pointer is replaced by a new empty array, so readers need no null check. A
// given array is not copied: the event and its clones share it with the caller.
InvokeEvent::InvokeEvent(std::string type, bool bubbles, bool cancelable, std::string currentDirectory,
                         lang::ArrayPtr arguments)
    : Event(std::move(type), bubbles, cancelable), mCurrentDirectory(std::move(currentDirectory)),
      mArguments(arguments ? std::move(arguments) : std::make_shared<lang::Array>()) {}

lang::ClassInfo& InvokeEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::InvokeEvent", &Event::staticClassInfo());
    return info;
}

void InvokeEvent::registerClass() {
    auto& info = staticClassInfo();
    info.addProperty("arguments",
                     [](const lang::NativeObject& o) {
                         return lang::Value(static_cast<const InvokeEvent&>(o).arguments());
                     })
        .property<InvokeEvent>("currentDirectory", &InvokeEvent::currentDirectory);
}

std::string InvokeEvent::toString() const {
    // The directory and the arguments are left out of the text.
    return formatToString("InvokeEvent", {"type", "bubbles", "cancelable", "eventPhase"});
}

} // namespace platform::events
