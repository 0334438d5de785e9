#pragma once

#include "platform/events/Forward.h"
#include "platform/lang/Forward.h"

#include <string_view>

namespace platform::events {

// What the runtime calls an event dispatcher: implemented by EventDispatcher and
// by classes that wrap one (a tween that owns its dispatcher, for instance).
class IEventDispatcher {
  public:
    virtual ~IEventDispatcher() = default;

    virtual void addEventListener(std::string_view type, const lang::FunctionPtr& listener,
                                  bool useCapture = false, int priority = 0,
                                  bool useWeakReference = false) = 0;
    virtual void removeEventListener(std::string_view type, const lang::FunctionPtr& listener,
                                     bool useCapture = false) = 0;
    virtual bool dispatchEvent(const EventPtr& event) = 0;
    virtual bool hasEventListener(std::string_view type) const = 0;
    virtual bool willTrigger(std::string_view type) const = 0;
};

} // namespace platform::events
