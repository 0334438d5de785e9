#pragma once

#include "platform/lang/Function.h"
#include "scene/animation/Forward.h"
#include "scene/animation/IAnimatable.h"
#include "scene/events/EventDispatcher.h"

#include <cstdint>

namespace scene::animation {

// Runs a function with fixed arguments after a delay: once, a given number of
// times, or without end at that interval. After its last firing it dispatches
// "removeFromJuggler" (before the call, so the call may reset and re-add it).
class DelayedCall : public events::EventDispatcher, public IAnimatable {
  public:
    // The arguments handed to the call, in order; null means none.
    using ArgList = platform::lang::ArrayPtr;

    DelayedCall(platform::lang::FunctionPtr call, double delay, ArgList args = nullptr);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Makes the object new: nothing passed, the delay at least 0.0001 s, one firing.
    DelayedCall& reset(platform::lang::FunctionPtr call, double delay, ArgList args = nullptr);
    // Time left after a firing counts towards the next interval, so one long step
    // may fire several times. A null call raises the null-object error when it fires.
    // NOTE: the call and listeners run inside and may reset or drop this object.
    void advanceTime(double time) override;

    bool isComplete() const { return (mRepeatCount == 1 || mRepeatCount < 0) && mCurrentTime >= mTotalTime; }
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    // Firings still to come, the next one included: 1 the last, 0 without end;
    // below 0 acts as 1. Takes effect at the next firing.
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }

    // Internal to the scene graph (the juggler's pool).
    static DelayedCallPtr fromPool(platform::lang::FunctionPtr call, double delay, ArgList args = nullptr);
    // Drops the call, its arguments and every listener.
    static void toPool(DelayedCallPtr delayedCall);
    static size_t poolSize();

  private:
    double mCurrentTime = 0.0;
    double mTotalTime = 0.0;
    platform::lang::FunctionPtr mCall;
    ArgList mArgs;
    int32_t mRepeatCount = 1;
};

} // namespace scene::animation
