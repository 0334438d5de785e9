/*
 * Turns an escaped C++ exception into an event that holds both its text and the exception itself.
 */
#include "platform/events/UncaughtErrorEvent.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace platform::events {

// A null `exception` skips the rethrow, so `error` keeps its default value and the event is still
// made.
std::shared_ptr<UncaughtErrorEvent> UncaughtErrorEvent::fromException(std::exception_ptr exception) {
    lang::Value error;
    try {
        // Rethrowing is how the object behind an exception_ptr is reached; the first matching
        // handler picks its text, so lang::Error comes before the general case.
        if (exception) std::rethrow_exception(exception);
    } catch (const lang::Error& e) {
        error = e.toString();
    } catch (const std::exception& e) {
        error = std::string(e.what());
    } catch (...) {
        error = "unknown exception";
    }
    // `exception` is moved only here, after the rethrow has used it.
    return std::make_shared<UncaughtErrorEvent>(UNCAUGHT_ERROR, true, true, std::move(error),
                                                std::move(exception));
}

lang::ClassInfo& UncaughtErrorEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::UncaughtErrorEvent", &ErrorEvent::staticClassInfo());
    return info;
}

void UncaughtErrorEvent::registerClass() {
    auto& info = staticClassInfo();
    info.property<UncaughtErrorEvent>("error", &UncaughtErrorEvent::error);
}

std::string UncaughtErrorEvent::toString() const {
    return formatToString("UncaughtErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "error"});
}

} // namespace platform::events
