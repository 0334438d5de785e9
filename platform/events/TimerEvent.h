/*
 * A notice with no data of its own: it passes type and flags to Event, and by default it neither
 * bubbles nor can be cancelled.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class TimerEvent : public Event {
  public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Every frame is redrawn anyway; nothing to request.
    void updateAfterEvent() {}

    // Copying as TimerEvent keeps the copy's class, so classInfo() and toString() still answer for
    // TimerEvent.
    EventPtr clone() const override { return std::make_shared<TimerEvent>(*this); }
    std::string toString() const override;
};

} // namespace platform::events
