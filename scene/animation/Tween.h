#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/animation/Forward.h"
#include "scene/animation/IAnimatable.h"
#include "scene/animation/Transitions.h"
#include "scene/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scene::animation {

// Moves numeric properties of one target, by name, from the values they have when
// the tween starts to end values over a fixed time, shaped by a transition. It
// supports a start delay, repeats with a pause between them, every other cycle
// backwards, rounding, four callbacks with argument lists, and a next tween that
// the juggler starts when this one completes. A completed tween dispatches
// "removeFromJuggler" so that jugglers let go of it.
//
// A target that is a native object is held weakly (a tween never keeps its target
// alive); once it has died, the tween leaves its jugglers at its next step
// without calling anything. Properties are resolved in the target's class table
// once, when they are added, so a step looks no name up and allocates nothing.
class Tween : public events::EventDispatcher, public IAnimatable {
  public:
    using Value = platform::lang::Value;
    // A callback's arguments, in order; null means none.
    using ArgList = platform::lang::ArrayPtr;

    Tween(Value target, double time, std::string_view transition = Transitions::LINEAR);
    Tween(Value target, double time, Transitions::Function transition);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Makes the tween new, next tween included. An unknown transition name raises
    // ArgumentError "Invalid transiton: " plus the name; an empty function raises
    // "Transition must be either a string or a function".
    Tween& reset(Value target, double time, std::string_view transition = Transitions::LINEAR);
    Tween& reset(Value target, double time, Transitions::Function transition);

    // Adds a property to animate; nothing without a target. A property added twice
    // is written twice each step, the later entry last.
    void animate(std::string_view property, double endValue);
    void scaleTo(double factor);
    void moveTo(double x, double y);
    void fadeTo(double alpha);

    // NOTE: callbacks and listeners run inside and may change or reset the tween.
    void advanceTime(double time) override;
    // ArgumentError "The property '<name>' is not animated".
    double getEndValue(std::string_view property) const;

    bool isComplete() const { return mCurrentTime >= mTotalTime && isLastCycle(); }
    // The target; null once a native target has died.
    Value target() const;
    // Whether `target` is this tween's live target (the same object for references).
    bool hasTarget(const Value& target) const;
    const std::string& transition() const { return mTransitionName; }
    // Looks the name up; an unknown name raises ArgumentError "Invalid transiton: "
    // plus the name and leaves the tween as it was.
    void setTransition(std::string_view name);
    const Transitions::Function& transitionFunc() const { return mTransitionFunc; }
    // Sets the name to "custom". An empty function is refused like an unknown name.
    void setTransitionFunc(Transitions::Function func);
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    double progress() const { return mProgress; }
    double delay() const { return mDelay; }
    // Moves the current time by the difference to the old delay.
    void setDelay(double value);
    // 1: this cycle is the last; 0: repeat without end.
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }
    double repeatDelay() const { return mRepeatDelay; }
    void setRepeatDelay(double value) { mRepeatDelay = value; }
    // Cycles 1, 3, 5, ... run backwards.
    bool reverse() const { return mReverse; }
    void setReverse(bool value) { mReverse = value; }
    bool roundToInt() const { return mRoundToInt; }
    void setRoundToInt(bool value) { mRoundToInt = value; }
    const platform::lang::FunctionPtr& onStart() const { return mOnStart; }
    void setOnStart(platform::lang::FunctionPtr value) { mOnStart = std::move(value); }
    const platform::lang::FunctionPtr& onUpdate() const { return mOnUpdate; }
    void setOnUpdate(platform::lang::FunctionPtr value) { mOnUpdate = std::move(value); }
    const platform::lang::FunctionPtr& onRepeat() const { return mOnRepeat; }
    void setOnRepeat(platform::lang::FunctionPtr value) { mOnRepeat = std::move(value); }
    const platform::lang::FunctionPtr& onComplete() const { return mOnComplete; }
    void setOnComplete(platform::lang::FunctionPtr value) { mOnComplete = std::move(value); }
    const ArgList& onStartArgs() const { return mOnStartArgs; }
    void setOnStartArgs(ArgList value) { mOnStartArgs = std::move(value); }
    const ArgList& onUpdateArgs() const { return mOnUpdateArgs; }
    void setOnUpdateArgs(ArgList value) { mOnUpdateArgs = std::move(value); }
    const ArgList& onRepeatArgs() const { return mOnRepeatArgs; }
    void setOnRepeatArgs(ArgList value) { mOnRepeatArgs = std::move(value); }
    const ArgList& onCompleteArgs() const { return mOnCompleteArgs; }
    void setOnCompleteArgs(ArgList value) { mOnCompleteArgs = std::move(value); }
    // Added to the juggler when this tween completes there.
    // NOTE: tweens that name each other as next tween keep each other alive.
    const TweenPtr& nextTween() const { return mNextTween; }
    void setNextTween(TweenPtr value) { mNextTween = std::move(value); }

    // Internal to the scene graph (the juggler's pool). toPool drops the callbacks,
    // the target and every listener, and keeps the completion state and the next
    // tween, which the juggler reads after the pool step.
    static TweenPtr fromPool(Value target, double time, std::string_view transition = Transitions::LINEAR);
    static void toPool(TweenPtr tween);
    static size_t poolSize();

  private:
    // A repeat count below 0 acts as 1.
    bool isLastCycle() const { return mRepeatCount == 1 || mRepeatCount < 0; }
    void resetSettings(Value target, double time);
    Value readProperty(size_t index, platform::lang::NativeObject* native) const;
    void writeProperty(size_t index, platform::lang::NativeObject* native, double value);
    // Leaves every juggler without calling anything.
    void abandon();

    Value mTarget;
    std::weak_ptr<platform::lang::NativeObject> mNativeTarget;
    bool mTargetIsNative = false;
    Transitions::Function mTransitionFunc;
    std::string mTransitionName;
    std::vector<std::string> mProperties;
    // The class table's entry of each property, or null where the target is
    // written by name (dynamic members, plain objects).
    std::vector<const platform::lang::ClassInfo::Property*> mPropertyRefs;
    std::vector<double> mStartValues;
    std::vector<double> mEndValues;
    platform::lang::FunctionPtr mOnStart;
    platform::lang::FunctionPtr mOnUpdate;
    platform::lang::FunctionPtr mOnRepeat;
    platform::lang::FunctionPtr mOnComplete;
    ArgList mOnStartArgs;
    ArgList mOnUpdateArgs;
    ArgList mOnRepeatArgs;
    ArgList mOnCompleteArgs;
    double mTotalTime = 0.0;
    double mCurrentTime = 0.0;
    double mProgress = 0.0;
    double mDelay = 0.0;
    bool mRoundToInt = false;
    TweenPtr mNextTween;
    int32_t mRepeatCount = 1;
    double mRepeatDelay = 0.0;
    bool mReverse = false;
    int32_t mCurrentCycle = -1;
};

} // namespace scene::animation
