/*
 * Counts passed time up to an interval, fires a stored call there and carries the surplus into the
 * next interval. Spent objects wait in a static pool: toPool strips them of call, arguments and
 * listeners, and fromPool sends them through the same reset as the constructor, so a reused object
 * starts like a new one.
 */
#include "scene/animation/DelayedCall.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/animation/InvokeWithArgs.h"
#include "scene/events/Event.h"

#include <algorithm>
#include <vector>

namespace scene::animation {

using platform::lang::ClassInfo;
using platform::lang::FunctionPtr;

namespace {

std::vector<DelayedCallPtr>& delayedCallPool() {
    static std::vector<DelayedCallPtr> pool;
    return pool;
}

} // namespace

DelayedCall::DelayedCall(FunctionPtr call, double delay, ArgList args) {
    reset(std::move(call), delay, std::move(args));
}

DelayedCall& DelayedCall::reset(FunctionPtr call, double delay, ArgList args) {
    mCurrentTime = 0.0;
    // The floor keeps the interval above zero, so each firing in advanceTime uses up time and its
    // loop can end.
    mTotalTime = std::max(delay, 0.0001);
    mCall = std::move(call);
    mArgs = std::move(args);
    mRepeatCount = 1;
    return *this;
}

void DelayedCall::advanceTime(double time) {
    // Each turn is one firing; a loop rather than a call per firing, so tiny
    // intervals cannot exhaust the stack.
    for (;;) {
        const double previousTime = mCurrentTime;
        // With an interval of 1 and no end, a step of 2.5 from 0 fires twice and leaves the clock
        // at 0.5.
        mCurrentTime = std::min(mTotalTime, previousTime + time);
        // Only the step that crosses the end fires, so a finished object that is stepped again
        // does nothing.
        if (!(previousTime < mTotalTime && mCurrentTime >= mTotalTime)) return;

        // The call may drop the last owner.
        auto self = weak_from_this().lock();
        if (mRepeatCount == 0 || mRepeatCount > 1) {
            invokeWithArgs(mCall, mArgs);
            if (mRepeatCount > 0) --mRepeatCount;
            mCurrentTime = 0.0;
            time = (previousTime + time) - mTotalTime;
        } else {
            // The event comes first, so the call may reset the object and add it again.
            FunctionPtr call = mCall;
            // Copied because a listener may return the object to the pool, where toPool clears
            // both members before the call runs.
            ArgList args = mArgs;
            dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
            invokeWithArgs(call, args);
            return;
        }
    }
}

DelayedCallPtr DelayedCall::fromPool(FunctionPtr call, double delay, ArgList args) {
    auto& pool = delayedCallPool();
    if (pool.empty()) return std::make_shared<DelayedCall>(std::move(call), delay, std::move(args));
    DelayedCallPtr delayedCall = std::move(pool.back());
    pool.pop_back();
    delayedCall->reset(std::move(call), delay, std::move(args));
    return delayedCall;
}

void DelayedCall::toPool(DelayedCallPtr delayedCall) {
    if (!delayedCall) return;
    delayedCall->mCall = nullptr;
    delayedCall->mArgs = nullptr;
    delayedCall->removeEventListeners();
    delayedCallPool().push_back(std::move(delayedCall));
}

size_t DelayedCall::poolSize() {
    return delayedCallPool().size();
}

ClassInfo& DelayedCall::staticClassInfo() {
    static ClassInfo info("scene.animation::DelayedCall", &EventDispatcher::staticClassInfo());
    return info;
}

void DelayedCall::registerClass() {
    using D = DelayedCall;
    staticClassInfo()
        .property<D>("isComplete", &D::isComplete)
        .property<D>("totalTime", &D::totalTime)
        .property<D>("currentTime", &D::currentTime)
        .property<D>("repeatCount", &D::repeatCount, &D::setRepeatCount);
}

} // namespace scene::animation
