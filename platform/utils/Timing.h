#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <functional>
#include <vector>

// The runtime's clock and its timeouts and intervals, all on the current
// runtime's loop (LoopHost::current()).
namespace platform::utils {

// Milliseconds since the runtime started.
int32_t getTimer();

// Calls `closure` with `args` once, `delay` ms from now. Returns the timer's id:
// never 0, so 0 can mean "none".
uint32_t setTimeout(const lang::FunctionPtr& closure, double delay, std::vector<lang::Value> args = {});
uint32_t setTimeout(std::function<void()> callback, double delay);
// Calls `closure` every `delay` ms until cleared.
uint32_t setInterval(const lang::FunctionPtr& closure, double delay, std::vector<lang::Value> args = {});
uint32_t setInterval(std::function<void()> callback, double delay);
// Either clears a timeout or an interval; 0 and stale ids are ignored.
void clearTimeout(uint32_t id);
void clearInterval(uint32_t id);

} // namespace platform::utils
