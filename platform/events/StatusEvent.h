/*
 * Carries a code and a level as free text next to Event's own fields. Neither string is checked,
 * and both are empty unless given, so a reader has to be ready for empty or unfamiliar values.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class StatusEvent : public Event {
  public:
    static constexpr const char* STATUS = "status";

    explicit StatusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         std::string code = "", std::string level = "")
        : Event(std::move(type), bubbles, cancelable), mCode(std::move(code)), mLevel(std::move(level)) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& code() const { return mCode; }
    // Taken by value and moved in, so passing a temporary costs no copy of the text.
    void setCode(std::string v) { mCode = std::move(v); }
    const std::string& level() const { return mLevel; }
    void setLevel(std::string v) { mLevel = std::move(v); }

    EventPtr clone() const override { return std::make_shared<StatusEvent>(*this); }
    std::string toString() const override;

  private:
    std::string mCode;
    std::string mLevel;
};

} // namespace platform::events
