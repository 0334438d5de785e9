#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// An error reported as an event rather than thrown: a text and the runtime's error number.
class ErrorEvent : public Event {
  public:
    static constexpr const char* ERROR = "error";

    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        std::string text = "", int32_t errorID = 0)
        : Event(std::move(type), bubbles, cancelable), mText(std::move(text)), mErrorID(errorID) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& text() const { return mText; }
    void setText(std::string v) { mText = std::move(v); }
    int32_t errorID() const { return mErrorID; }

    EventPtr clone() const override { return std::make_shared<ErrorEvent>(*this); }
    std::string toString() const override;

  private:
    std::string mText;
    int32_t mErrorID;
};

} // namespace platform::events
