#pragma once

#include "platform/events/ErrorEvent.h"

#include <exception>

namespace platform::events {

// What the loop dispatches when a callback lets an exception escape.
//
// `error` is the thrown thing as a Value: an event or other native object that
// was thrown as a value, or, for a C++ exception, its text (Error::toString(),
// or what()). `exception` keeps the C++ exception itself, so a handler can
// rethrow it to reach the typed Error (message, errorID, getStackTrace()).
class UncaughtErrorEvent : public ErrorEvent {
  public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(std::string type = UNCAUGHT_ERROR, bool bubbles = true,
                                bool cancelable = true, lang::Value error = lang::Value(),
                                std::exception_ptr exception = nullptr)
        : ErrorEvent(std::move(type), bubbles, cancelable), mError(std::move(error)),
          mException(std::move(exception)) {}
    // For an exception caught by the loop: `error` becomes its text.
    static std::shared_ptr<UncaughtErrorEvent> fromException(std::exception_ptr exception);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const lang::Value& error() const { return mError; }
    const std::exception_ptr& exception() const { return mException; }

    EventPtr clone() const override { return std::make_shared<UncaughtErrorEvent>(*this); }
    std::string toString() const override;

  private:
    lang::Value mError;
    std::exception_ptr mException;
};

} // namespace platform::events
