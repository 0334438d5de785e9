#pragma once

#include "platform/lang/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::utils {

// What the runtime's lower services (timers, the clock, the classic display
// list's frame broadcast, the application's exit) need of the event loop. The
// runtime implements it; those services never include the runtime itself.
class LoopHost {
  public:
    virtual ~LoopHost() = default;

    // The loop of the newest live runtime (defined by the runtime, which makes a
    // windowless one on the real clock when none was made).
    static LoopHost& current();

    // Expires when the loop ends.
    virtual std::weak_ptr<void> lifeToken() const = 0;
    // Whole milliseconds since the loop started.
    virtual int32_t getTimer() const = 0;
    // Timers on the loop thread. Ids start at 1; clearing 0 or a stale id does nothing.
    virtual uint32_t setTimeout(std::function<void()> callback, double delay) = 0;
    virtual uint32_t setInterval(std::function<void()> callback, double delay) = 0;
    virtual void clearTimer(uint32_t id) = 0;
    // Hears each frame's "enterFrame" at `priority` (see FramePhase), held weakly.
    virtual void addFrameListener(const lang::FunctionPtr& listener, int priority) = 0;
    // Ends the loop after the current turn.
    virtual void exit(int code) = 0;
};

} // namespace platform::utils
