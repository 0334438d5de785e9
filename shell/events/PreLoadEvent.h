#pragma once

#include "platform/events/Event.h"

#include <limits>

namespace shell::events {

// The start-up load's event: "progress" with the fraction done (below 1), then
// one "loadComplete".
class PreLoadEvent : public platform::events::Event {
  public:
    static constexpr const char* LOAD_COMPLETE = "loadComplete";
    static constexpr const char* PROGRESS = "progress";

    explicit PreLoadEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    platform::events::EventPtr clone() const override;

    // Set on "progress" only; "loadComplete" keeps the unset number.
    double progress = std::numeric_limits<double>::quiet_NaN();
};

} // namespace shell::events
