#pragma once

#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <memory>

namespace platform::utils {

class LoopHost;

// The runtime's timer: "timer" every `delay` ms while running, and after the
// `repeatCount`-th one (0: never) it stops and sends "timerComplete".
//
// NOTE: the loop holds a running timer only weakly, as every registration in this
// program: whoever wants the events keeps the timer. Destroying it stops it.
class Timer : public events::EventDispatcher {
  public:
    // Throws RangeError for a negative or infinite delay.
    explicit Timer(double delay, int32_t repeatCount = 0);
    ~Timer() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double delay() const { return mDelay; }
    // Takes effect at once: a running timer starts counting the new delay from now.
    void setDelay(double delay);
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t count);
    int32_t currentCount() const { return mCurrentCount; }
    bool running() const { return mQueueId != 0; }

    void start();
    void stop();
    // Stops and rewinds: the next start() counts the whole repeat count again.
    void reset();

  private:
    void schedule();
    void tick();

    double mDelay;
    int32_t mRepeatCount;
    int32_t mCurrentCount = 0;
    uint32_t mQueueId = 0;
    // The loop that holds the entry; it may end before this timer.
    LoopHost* mLoop = nullptr;
    std::weak_ptr<void> mLoopLife;
};

} // namespace platform::utils
