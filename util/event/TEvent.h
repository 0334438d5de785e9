#pragma once

#include "platform/events/Event.h"
#include "platform/lang/Value.h"

namespace util::event {

// An event carrying one value of the sender's choosing. Any type name is
// accepted; there are no names of its own.
class TEvent : public platform::events::Event {
  public:
    explicit TEvent(std::string type, platform::lang::Value data_ = platform::lang::Value::null(),
                    bool bubbles = false, bool cancelable = false);

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // A TEvent with the same payload, so an event sent on again keeps it.
    platform::events::EventPtr clone() const override { return std::make_shared<TEvent>(*this); }

    // Public, read and written directly.
    platform::lang::Value data;
};

} // namespace util::event
