/*
 * Runs a repeating timer on the event loop and sends its events. start() places an interval on the
 * current loop, each beat comes back through tick(), and stop() clears the entry. A non-zero queue
 * id marks the timer as running.
 */
#include "platform/utils/Timer.h"

#include "platform/events/TimerEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/LoopHost.h"

#include <cmath>

namespace platform::utils {

namespace {
void checkDelay(double delay) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused too.
    if (!(delay >= 0) || std::isinf(delay))
        throw lang::RangeError("Error #2066: The Timer delay specified is out of range.", 2066);
}
} // namespace

Timer::Timer(double delay, int32_t repeatCount) : mDelay(delay), mRepeatCount(repeatCount) {
    checkDelay(delay);
}

Timer::~Timer() {
    stop();
}

lang::ClassInfo& Timer::staticClassInfo() {
    static lang::ClassInfo info("platform.utils::Timer", &events::EventDispatcher::staticClassInfo());
    return info;
}

void Timer::registerClass() {
    auto& info = staticClassInfo();
    info.property<Timer>("delay", &Timer::delay, &Timer::setDelay)
        .property<Timer>("repeatCount", &Timer::repeatCount, &Timer::setRepeatCount)
        .property<Timer>("currentCount", &Timer::currentCount)
        .property<Timer>("running", &Timer::running);
    auto method = [](void (Timer::*m)()) {
        return [m](lang::NativeObject& o, std::span<const lang::Value>) {
            (static_cast<Timer&>(o).*m)();
            return lang::Value();
        };
    };
    info.addMethod("start", method(&Timer::start))
        .addMethod("stop", method(&Timer::stop))
        .addMethod("reset", method(&Timer::reset));
}

void Timer::setDelay(double delay) {
    // Checked before the store, so a refused delay leaves the old one and a running interval as
    // they were.
    checkDelay(delay);
    mDelay = delay;
    if (running()) {
        stop();
        start();
    }
}

void Timer::setRepeatCount(int32_t count) {
    mRepeatCount = count;
    // A count already reached ends the timer at its next beat.
}

void Timer::start() {
    if (running()) return;
    schedule();
}

void Timer::schedule() {
    LoopHost& loop = LoopHost::current();
    mLoop = &loop;
    mLoopLife = loop.lifeToken();
    std::weak_ptr<void> self = lifeToken();
    mQueueId = loop.setInterval(
        [this, self] {
            // The callback holds a bare pointer, so the token tells it whether the timer still
            // exists.
            if (!self.expired()) tick();
        },
        mDelay);
}

void Timer::stop() {
    if (!running()) return;
    // The loop pointer is used only while the loop's life token holds; after the loop's end just
    // the id is cleared.
    if (!mLoopLife.expired()) mLoop->clearTimer(mQueueId);
    mQueueId = 0;
}

void Timer::reset() {
    stop();
    mCurrentCount = 0;
}

void Timer::tick() {
    // Keep this timer alive through its listeners: one may drop the last owner.
    auto keep = weak_from_this().lock();
    ++mCurrentCount;
    dispatchEvent(std::make_shared<events::TimerEvent>(events::TimerEvent::TIMER));
    // A listener may have stopped or reset the timer, and then no completion is sent. With a
    // repeat count of 3, the third beat raises the count from 2 to 3 and ends the run.
    if (running() && mRepeatCount > 0 && mCurrentCount >= mRepeatCount) {
        // Stopped before the event, so a completion listener sees running() false and can call
        // start().
        stop();
        dispatchEvent(std::make_shared<events::TimerEvent>(events::TimerEvent::TIMER_COMPLETE));
    }
}

} // namespace platform::utils
