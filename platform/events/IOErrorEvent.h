/*
 * An ErrorEvent with a class of its own, so that it can be told apart from other errors; it adds
 * no fields and hands text and errorID on to the base.
 */
#pragma once

#include "platform/events/ErrorEvent.h"

namespace platform::events {

class IOErrorEvent : public ErrorEvent {
  public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                          std::string text = "", int32_t errorID = 0)
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The override keeps a copy an IOErrorEvent rather than a plain ErrorEvent.
    EventPtr clone() const override { return std::make_shared<IOErrorEvent>(*this); }
    std::string toString() const override;
};

} // namespace platform::events
