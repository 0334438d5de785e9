/*
 * An event that adds type names and a class record to Event but no state of its own.
 */
#pragma once

#include "platform/events/Event.h"

namespace tween::events {

// The events of repeating tweens; the tween is their target.
class TweenEvent : public platform::events::Event {
  public:
    static constexpr double VERSION = 12;
    static constexpr const char* START = "start";
    // The text differs from the constant's name, so compare against UPDATE and not the literal
    // "update".
    static constexpr const char* UPDATE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* REVERSE_COMPLETE = "reverseComplete";
    static constexpr const char* REPEAT = "repeat";

    explicit TweenEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Rebuilds a TweenEvent from the type and both flags; a field added to this class must be
    // passed on here too.
    platform::events::EventPtr clone() const override {
        return std::make_shared<TweenEvent>(type(), bubbles(), cancelable());
    }
};

} // namespace tween::events
