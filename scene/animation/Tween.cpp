/*
 * Moves properties of a target from the values they have at the first step to given end values,
 * along an easing curve and over one or more cycles. A reset sets target, time and transition,
 * animate then adds entries to four parallel lists, and advanceTime turns passed time into a
 * ratio, a progress and one write per entry. A native target is held weakly, so the tween does not
 * keep it alive and leaves its juggler once it is gone; another target is held as a value. Spent
 * tweens wait in a static pool for fromPool to reset them.
 */
#include "scene/animation/Tween.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "scene/animation/InvokeWithArgs.h"
#include "scene/events/Event.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene::animation {

using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::NativePtr;
using platform::lang::Value;

namespace {

// Marks a start value that has not been read yet, and stands in for missing number arguments. NaN
// equals nothing, itself included, so it has to be tested with std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::string_view CUSTOM = "custom";

std::vector<TweenPtr>& tweenPool() {
    // Used without a lock, so fromPool, toPool and poolSize must not run on two threads at once.
    static std::vector<TweenPtr> pool;
    return pool;
}

ArgumentError neitherStringNorFunction() {
    return ArgumentError("Transition must be either a string or a function");
}

// Values that are not numbers count as 0.
double numberOf(const Value& value) {
    return value.isNumber() ? value.asNumber() : 0.0;
}

Transitions::Function transitionOf(const FunctionPtr& function) {
    // Gives an empty std::function, which reset and setTransitionFunc refuse with an
    // ArgumentError.
    if (!function) return nullptr;
    return [function](double ratio) { return function->call(Value(ratio)).toNumber(); };
}

} // namespace

Tween::Tween(Value target, double time, std::string_view transition) {
    reset(std::move(target), time, transition);
}

Tween::Tween(Value target, double time, Transitions::Function transition) {
    reset(std::move(target), time, std::move(transition));
}

Tween& Tween::reset(Value target, double time, std::string_view transition) {
    // Runs before the name is looked up, so when an unknown name throws, the settings are already
    // cleared while the previous transition is still in place.
    resetSettings(std::move(target), time);
    setTransition(transition);
    return *this;
}

Tween& Tween::reset(Value target, double time, Transitions::Function transition) {
    resetSettings(std::move(target), time);
    if (!transition) throw neitherStringNorFunction();
    setTransitionFunc(std::move(transition));
    return *this;
}

void Tween::resetSettings(Value target, double time) {
    // Kept apart from the weak pointer, because an empty pointer alone could not tell a native
    // target that is gone from a target that was never native.
    mTargetIsNative = target.isNative();
    if (mTargetIsNative) {
        mNativeTarget = target.asNative();
        // A strong reference left here would keep the native target alive and defeat the expiry
        // checks in advanceTime.
        mTarget = Value::null();
    } else {
        mNativeTarget.reset();
        mTarget = std::move(target);
    }
    mCurrentTime = 0.0;
    // Keeps the divisor of the ratio above zero. The order of the arguments matters: for a NaN
    // time std::max returns its first one, so a missing time becomes 0.0001.
    mTotalTime = std::max(0.0001, time);
    mProgress = mDelay = mRepeatDelay = 0.0;
    mOnStart = mOnUpdate = mOnRepeat = mOnComplete = nullptr;
    mOnStartArgs = mOnUpdateArgs = mOnRepeatArgs = mOnCompleteArgs = nullptr;
    mRoundToInt = mReverse = false;
    mRepeatCount = 1;
    // -1 means not started; the first step past the delay raises it to 0 and runs onStart.
    mCurrentCycle = -1;
    // A pooled tween would otherwise hand a finished chain to its next user.
    mNextTween = nullptr;
    // Emptied before the transition is checked: the resolved properties belong to
    // the previous target and must never meet the new one.
    mProperties.clear();
    mPropertyRefs.clear();
    mStartValues.clear();
    mEndValues.clear();
}

void Tween::setTransition(std::string_view name) {
    Transitions::Function func = Transitions::getTransition(name);
    // Refused before anything is stored, so the tween never holds a name without a function.
    if (!func) throw ArgumentError("Invalid transiton: " + std::string(name));
    mTransitionName.assign(name);
    mTransitionFunc = std::move(func);
}

void Tween::setTransitionFunc(Transitions::Function func) {
    if (!func) throw neitherStringNorFunction();
    mTransitionName.assign(CUSTOM);
    mTransitionFunc = std::move(func);
}

void Tween::setDelay(double value) {
    // The clock starts at minus the delay and the cycle begins at 0. Taking the old delay out and
    // the new one in keeps the time already passed: with a delay of 2 and the clock at -1.5, a new
    // delay of 3 gives -2.5.
    mCurrentTime = mCurrentTime + mDelay - value;
    mDelay = value;
}

Value Tween::target() const {
    if (!mTargetIsNative) return mTarget;
    return Value(mNativeTarget.lock());
}

bool Tween::hasTarget(const Value& target) const {
    if (!mTargetIsNative) return mTarget.strictEquals(target);
    // A native target that is gone matches nothing, not even null.
    auto native = mNativeTarget.lock();
    return native && target.isNative() && target.asNative() == native;
}

void Tween::animate(std::string_view property, double endValue) {
    NativePtr native;
    if (mTargetIsNative) {
        native = mNativeTarget.lock();
        // Without a target the request is dropped silently and no entry is stored.
        if (!native) return;
    } else if (mTarget.isNullish()) {
        return;
    }
    // One index addresses the same entry in all four lists, so they must grow and be cleared
    // together.
    mProperties.emplace_back(property);
    // Looked up once here to spare each step the search. It is null for a target that is not
    // native and for a name the class does not list; both are then read and written by name.
    mPropertyRefs.push_back(native ? native->classInfo().findProperty(property) : nullptr);
    mStartValues.push_back(NaN);
    mEndValues.push_back(endValue);
}

void Tween::scaleTo(double factor) {
    animate("scaleX", factor);
    animate("scaleY", factor);
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

double Tween::getEndValue(std::string_view property) const {
    auto it = std::find(mProperties.begin(), mProperties.end(), property);
    if (it == mProperties.end())
        throw ArgumentError("The property '" + std::string(property) + "' is not animated");
    return mEndValues[static_cast<size_t>(it - mProperties.begin())];
}

Value Tween::readProperty(size_t index, NativeObject* native) const {
    // Null here means a target held as a value, since advanceTime returns earlier when a native
    // one is gone.
    if (!native) return mTarget.get(mProperties[index]);
    if (const auto* ref = mPropertyRefs[index]) return ref->get(*native);
    return native->getProperty(mProperties[index]);
}

void Tween::writeProperty(size_t index, NativeObject* native, double value) {
    if (!native) {
        mTarget.set(mProperties[index], Value(value));
    } else if (const auto* ref = mPropertyRefs[index]) {
        // A property without a setter is passed over without an error, so its tween runs to the
        // end and changes nothing.
        if (ref->set) ref->set(*native, Value(value));
    } else {
        native->setProperty(mProperties[index], Value(value));
    }
}

void Tween::abandon() {
    // The tween leaves by the same event as a finished one, but onComplete does not run.
    dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
}

void Tween::advanceTime(double time) {
    // Callbacks and listeners may drop the last owner.
    auto self = weak_from_this().lock();
    // Time beyond the end of a cycle runs on into the repeat delay and the next
    // cycle; a loop rather than a call per cycle, so tiny cycles cannot exhaust the stack.
    for (;;) {
        // The exact comparison works because a clock that overshoots is set to mTotalTime itself
        // further down.
        if (time == 0 || (isLastCycle() && mCurrentTime == mTotalTime)) return;
        if (mTargetIsNative && mNativeTarget.expired()) return abandon();

        const double previousTime = mCurrentTime;
        // During a delay the clock is negative, so this includes what is left of the delay: at -1
        // of a 2 s cycle, 3 s remain.
        const double restTime = mTotalTime - mCurrentTime;
        const double carryOverTime = time > restTime ? time - restTime : 0.0;

        mCurrentTime += time;
        // A delay is still passing.
        if (mCurrentTime <= 0) return;
        if (mCurrentTime > mTotalTime) mCurrentTime = mTotalTime;

        // The cycle test keeps onStart from running again when a repeat puts the clock back to 0
        // or below.
        if (mCurrentCycle < 0 && previousTime <= 0 && mCurrentTime > 0) {
            ++mCurrentCycle;
            if (mOnStart) invokeWithArgs(mOnStart, mOnStartArgs);
        }

        // Taken after the start callback, which may have reset the tween to another target.
        NativePtr native;
        // The strong reference lasts to the end of this turn, so a callback that drops the target
        // cannot destroy it between two property writes.
        if (mTargetIsNative && !(native = mNativeTarget.lock())) return abandon();

        const double ratio = mCurrentTime / mTotalTime;
        // Cycles count from 0, so the second, fourth and so on run backwards.
        const bool reversed = mReverse && mCurrentCycle % 2 == 1;
        // A reversed cycle retraces the same curve: a quarter of the way in, easeIn gets 0.75 and
        // gives 0.421875.
        mProgress = reversed ? mTransitionFunc(1.0 - ratio) : mTransitionFunc(ratio);

        for (size_t i = 0; i < mStartValues.size(); ++i) {
            // Start values are taken at the first step after the delay and kept for every cycle.
            if (std::isnan(mStartValues[i])) mStartValues[i] = numberOf(readProperty(i, native.get()));
            const double startValue = mStartValues[i];
            // From 10 to 20, a progress of 0.25 gives 12.5.
            double currentValue = startValue + mProgress * (mEndValues[i] - startValue);
            // Halves go up, for negative values too: 12.5 becomes 13 and -2.5 becomes -2.
            if (mRoundToInt) currentValue = std::floor(currentValue + 0.5);
            writeProperty(i, native.get(), currentValue);
        }

        if (mOnUpdate) invokeWithArgs(mOnUpdate, mOnUpdateArgs);

        // The clock is read again after onUpdate: a callback that reset the tween has put it back
        // to 0, so the end of the cycle is not handled.
        if (previousTime < mTotalTime && mCurrentTime >= mTotalTime) {
            if (mRepeatCount == 0 || mRepeatCount > 1) {
                // Starting below zero lets the repeat delay pass just as the first delay does.
                mCurrentTime = -mRepeatDelay;
                ++mCurrentCycle;
                // A count of 3 goes to 2 and then 1, which gives three cycles; 0 is left alone and
                // repeats without end.
                if (mRepeatCount > 1) --mRepeatCount;
                if (mOnRepeat) invokeWithArgs(mOnRepeat, mOnRepeatArgs);
            } else {
                // The event comes first, so the callback may reset the tween and add it again.
                FunctionPtr onComplete = mOnComplete;
                // Copied because a listener may return the tween to the pool, where toPool clears
                // both members before the callback runs.
                ArgList onCompleteArgs = mOnCompleteArgs;
                dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
                if (onComplete) invokeWithArgs(onComplete, onCompleteArgs);
            }
        }

        if (carryOverTime == 0 || std::isnan(carryOverTime)) return;
        // With a cycle of 1 s and a repeat delay of 0.5 s, a step of 2 s from 0 ends the first
        // cycle with 1 s over; the next turn takes the clock from -0.5 to 0.5.
        time = carryOverTime;
    }
}

TweenPtr Tween::fromPool(Value target, double time, std::string_view transition) {
    auto& pool = tweenPool();
    if (pool.empty()) return std::make_shared<Tween>(std::move(target), time, transition);
    TweenPtr tween = std::move(pool.back());
    // Taken out before reset, which throws for an unknown transition; the tween is then freed
    // instead of staying in the pool half set.
    pool.pop_back();
    tween->reset(std::move(target), time, transition);
    return tween;
}

void Tween::toPool(TweenPtr tween) {
    if (!tween) return;
    tween->mOnStart = tween->mOnUpdate = tween->mOnRepeat = tween->mOnComplete = nullptr;
    tween->mOnStartArgs = tween->mOnUpdateArgs = tween->mOnRepeatArgs = tween->mOnCompleteArgs = nullptr;
    tween->mTarget = Value::null();
    tween->mNativeTarget.reset();
    tween->mTargetIsNative = false;
    // A plain function instead of none: whatever a custom one captured is let go,
    // and a stray step of a pooled tween cannot call an empty function.
    tween->mTransitionFunc = Transitions::getTransition(Transitions::LINEAR);
    // Otherwise listeners of the previous user, the juggler's pooling one included, would also
    // hear the events of the next.
    tween->removeEventListeners();
    tweenPool().push_back(std::move(tween));
}

size_t Tween::poolSize() {
    return tweenPool().size();
}

ClassInfo& Tween::staticClassInfo() {
    static ClassInfo info("scene.animation::Tween", &EventDispatcher::staticClassInfo());
    return info;
}

void Tween::registerClass() {
    using T = Tween;
    // The cast is unchecked, so these accessors must be given a Tween.
    auto self = [](NativeObject& o) -> T& { return static_cast<T&>(o); };
    auto number = [](std::span<const Value> args, size_t i) {
        return i < args.size() ? args[i].toNumber() : NaN;
    };
    staticClassInfo()
        .property<T>("isComplete", &T::isComplete)
        .property<T>("target", &T::target)
        .property<T>("totalTime", &T::totalTime)
        .property<T>("currentTime", &T::currentTime)
        .property<T>("progress", &T::progress)
        .property<T>("delay", &T::delay, &T::setDelay)
        .property<T>("repeatCount", &T::repeatCount, &T::setRepeatCount)
        .property<T>("repeatDelay", &T::repeatDelay, &T::setRepeatDelay)
        .property<T>("reverse", &T::reverse, &T::setReverse)
        .property<T>("roundToInt", &T::roundToInt, &T::setRoundToInt)
        .property<T>("onStart", &T::onStart, &T::setOnStart)
        .property<T>("onUpdate", &T::onUpdate, &T::setOnUpdate)
        .property<T>("onRepeat", &T::onRepeat, &T::setOnRepeat)
        .property<T>("onComplete", &T::onComplete, &T::setOnComplete)
        .property<T>("onStartArgs", &T::onStartArgs, &T::setOnStartArgs)
        .property<T>("onUpdateArgs", &T::onUpdateArgs, &T::setOnUpdateArgs)
        .property<T>("onRepeatArgs", &T::onRepeatArgs, &T::setOnRepeatArgs)
        .property<T>("onCompleteArgs", &T::onCompleteArgs, &T::setOnCompleteArgs)
        .property<T>("nextTween", &T::nextTween, &T::setNextTween);
    staticClassInfo()
        .addProperty(
            "transition", [](const NativeObject& o) { return Value(static_cast<const T&>(o).transition()); },
            [self](NativeObject& o, const Value& v) {
                // Null and undefined become the name "null", which is refused unless a transition
                // is registered under it.
                self(o).setTransition(v.isNullish() ? "null" : v.toString());
            })
        .addProperty(
            "transitionFunc",
            [](const NativeObject& o) -> Value {
                Transitions::Function func = static_cast<const T&>(o).transitionFunc();
                // Captures a copy, so the returned function keeps working after the tween is reset
                // or destroyed.
                return Function::make(1, [func](std::span<const Value> args) {
                    return Value(func(args.empty() ? NaN : args[0].toNumber()));
                });
            },
            [self](NativeObject& o, const Value& v) {
                // Anything but a function arrives as an empty one and raises the ArgumentError.
                self(o).setTransitionFunc(v.isFunction() ? transitionOf(v.asFunction()) : nullptr);
            })
        .addMethod("reset",
                   [self](NativeObject& o, std::span<const Value> args) {
                       T& tween = self(o);
                       const Value target = args.empty() ? Value() : args[0];
                       const double time = args.size() > 1 ? args[1].toNumber() : NaN;
                       // An undefined third argument counts as left out and means linear; null
                       // does not, and ends in the error below.
                       const Value transition = args.size() > 2 && !args[2].isUndefined()
                                                    ? args[2]
                                                    : Value(std::string(Transitions::LINEAR));
                       if (transition.isString()) {
                           tween.reset(target, time, transition.asString());
                       } else if (transition.isFunction()) {
                           tween.reset(target, time, transitionOf(transition.asFunction()));
                       } else {
                           // Clears the settings before the error, as the reset overloads do when
                           // they refuse a transition.
                           tween.resetSettings(target, time);
                           throw neitherStringNorFunction();
                       }
                       // Hands back the tween itself so that calls can be chained; the pointer is
                       // null if no shared pointer owns it.
                       return Value(tween.weak_from_this().lock());
                   })
        .addMethod("animate",
                   [self, number](NativeObject& o, std::span<const Value> args) {
                       self(o).animate(args.empty() ? std::string() : args[0].toString(), number(args, 1));
                       return Value();
                   })
        .addMethod("scaleTo",
                   [self, number](NativeObject& o, std::span<const Value> args) {
                       self(o).scaleTo(number(args, 0));
                       return Value();
                   })
        .addMethod("moveTo",
                   [self, number](NativeObject& o, std::span<const Value> args) {
                       self(o).moveTo(number(args, 0), number(args, 1));
                       return Value();
                   })
        .addMethod("fadeTo",
                   [self, number](NativeObject& o, std::span<const Value> args) {
                       self(o).fadeTo(number(args, 0));
                       return Value();
                   })
        .addMethod("advanceTime",
                   [self, number](NativeObject& o, std::span<const Value> args) {
                       self(o).advanceTime(number(args, 0));
                       return Value();
                   })
        .addMethod("getEndValue", [self](NativeObject& o, std::span<const Value> args) {
            return Value(self(o).getEndValue(args.empty() ? std::string() : args[0].toString()));
        });
}

} // namespace scene::animation
