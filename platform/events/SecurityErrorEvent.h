#pragma once

#include "platform/events/ErrorEvent.h"

namespace platform::events {

// A request the runtime refused to make: an address it may not reach, or a
// redirect to one.
class SecurityErrorEvent : public ErrorEvent {
  public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                std::string text = "", int32_t errorID = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    EventPtr clone() const override { return std::make_shared<SecurityErrorEvent>(*this); }
    std::string toString() const override;
};

} // namespace platform::events
