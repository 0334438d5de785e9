#pragma once

#include "platform/events/Forward.h"
#include "shell/signals/IPrioritySignal.h"

#include <string>

namespace shell::signals {

// A signal over one event type of a runtime event dispatcher (its target).
class INativeDispatcher : public IPrioritySignal {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();

    virtual const std::string& eventType() const = 0;
    virtual const platform::lang::ClassInfo& eventClass() const = 0;
    // Null when there is none, or when the target has been destroyed.
    virtual platform::events::IEventDispatcher* target() const = 0;
    virtual void setTarget(platform::events::IEventDispatcher* target) = 0;
    virtual bool dispatchEvent(const platform::events::EventPtr& event) = 0;
};

} // namespace shell::signals
