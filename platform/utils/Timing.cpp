/*
 * Forwards clock and timer calls to the loop that is current at the time of the call. The closure
 * forms bind their arguments into a plain callback, then take the same path as the callback forms.
 */
#include "platform/utils/Timing.h"

#include "platform/lang/Function.h"
#include "platform/utils/LoopHost.h"

namespace platform::utils {

namespace {
// The callback carries its own closure and arguments, so it does not depend on the caller's; an
// interval passes the same ones at each beat. A null closure still takes a timer id but does
// nothing.
std::function<void()> bindArgs(const lang::FunctionPtr& closure, std::vector<lang::Value> args) {
    return [closure, args = std::move(args)] {
        if (closure) closure->call(args);
    };
}
} // namespace

int32_t getTimer() {
    return LoopHost::current().getTimer();
}

uint32_t setTimeout(const lang::FunctionPtr& closure, double delay, std::vector<lang::Value> args) {
    return setTimeout(bindArgs(closure, std::move(args)), delay);
}

uint32_t setTimeout(std::function<void()> callback, double delay) {
    return LoopHost::current().setTimeout(std::move(callback), delay);
}

uint32_t setInterval(const lang::FunctionPtr& closure, double delay, std::vector<lang::Value> args) {
    return setInterval(bindArgs(closure, std::move(args)), delay);
}

uint32_t setInterval(std::function<void()> callback, double delay) {
    return LoopHost::current().setInterval(std::move(callback), delay);
}

void clearTimeout(uint32_t id) {
    LoopHost::current().clearTimer(id);
}

void clearInterval(uint32_t id) {
    LoopHost::current().clearTimer(id);
}

} // namespace platform::utils
