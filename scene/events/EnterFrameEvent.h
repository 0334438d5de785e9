#pragma once

#include "scene/events/Event.h"

namespace scene::events {

// Sent every frame to the objects registered with the stage; the passed time
// travels as the event's data, so a reused event only needs reset().
class EnterFrameEvent : public Event {
  public:
    static constexpr std::string_view ENTER_FRAME = "enterFrame";

    EnterFrameEvent(std::string_view type, double passedTime, bool bubbles = false)
        : Event(type, bubbles, platform::lang::Value(passedTime)) {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Seconds; 0 when the data is not a number.
    double passedTime() const { return data().isNumber() ? data().toNumber() : 0.0; }
};

} // namespace scene::events
