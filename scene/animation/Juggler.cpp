#include "scene/animation/Juggler.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/animation/Tween.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"

#include <algorithm>

namespace scene::animation {

using events::Event;
using events::EventDispatcher;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;

namespace {

// Shared by every juggler: returning a finished object to its pool needs no juggler.
const FunctionPtr& pooledTweenListener() {
    static const FunctionPtr listener = Function::fromLambda([](const Value& event) {
        Tween::toPool(std::dynamic_pointer_cast<Tween>(event.asNative<Event>()->target()));
    });
    return listener;
}

const FunctionPtr& pooledDelayedCallListener() {
    static const FunctionPtr listener = Function::fromLambda([](const Value& event) {
        DelayedCall::toPool(std::dynamic_pointer_cast<DelayedCall>(event.asNative<Event>()->target()));
    });
    return listener;
}

} // namespace

Juggler::Juggler() : mOnRemove(Function::bind(this, &Juggler::onRemove)) {}

Juggler::~Juggler() = default;

void Juggler::add(IAnimatablePtr object) {
    if (!object || contains(object.get())) return;
    auto* dispatcher = dynamic_cast<EventDispatcher*>(object.get());
    mObjects.push_back(std::move(object));
    if (dispatcher) dispatcher->addEventListener(Event::REMOVE_FROM_JUGGLER, mOnRemove);
}

bool Juggler::contains(const IAnimatable* object) const {
    if (!object) return false;
    return std::any_of(mObjects.begin(), mObjects.end(),
                       [object](const IAnimatablePtr& entry) { return entry.get() == object; });
}

void Juggler::remove(IAnimatable* object) {
    if (!object) return;
    if (auto* dispatcher = dynamic_cast<EventDispatcher*>(object))
        dispatcher->removeEventListener(Event::REMOVE_FROM_JUGGLER, mOnRemove);
    auto it = std::find_if(mObjects.begin(), mObjects.end(),
                           [object](const IAnimatablePtr& entry) { return entry.get() == object; });
    // The list shrinks only in a pass. NOTE: this may drop the object's last owner.
    if (it != mObjects.end()) *it = nullptr;
}

void Juggler::removeTweens(const Value& target) {
    if (target.isNullish()) return;
    for (size_t i = mObjects.size(); i-- > 0;) {
        auto* tween = dynamic_cast<Tween*>(mObjects[i].get());
        if (tween && tween->hasTarget(target)) {
            tween->removeEventListener(Event::REMOVE_FROM_JUGGLER, mOnRemove);
            mObjects[i] = nullptr;
        }
    }
}

bool Juggler::containsTweens(const Value& target) const {
    if (target.isNullish()) return false;
    for (size_t i = mObjects.size(); i-- > 0;) {
        auto* tween = dynamic_cast<Tween*>(mObjects[i].get());
        if (tween && tween->hasTarget(target)) return true;
    }
    return false;
}

void Juggler::purge() {
    for (size_t i = mObjects.size(); i-- > 0;) {
        if (auto* dispatcher = dynamic_cast<EventDispatcher*>(mObjects[i].get()))
            dispatcher->removeEventListener(Event::REMOVE_FROM_JUGGLER, mOnRemove);
        mObjects[i] = nullptr;
    }
}

DelayedCallPtr Juggler::delayCall(FunctionPtr call, double delay, DelayedCall::ArgList args) {
    if (!call) return nullptr;
    return addPooledDelayedCall(std::move(call), delay, 1, std::move(args));
}

DelayedCallPtr Juggler::repeatCall(FunctionPtr call, double interval, int32_t repeatCount,
                                   DelayedCall::ArgList args) {
    if (!call) return nullptr;
    return addPooledDelayedCall(std::move(call), interval, repeatCount, std::move(args));
}

DelayedCallPtr Juggler::addPooledDelayedCall(FunctionPtr call, double delay, int32_t repeatCount,
                                             DelayedCall::ArgList args) {
    DelayedCallPtr delayedCall = DelayedCall::fromPool(std::move(call), delay, std::move(args));
    delayedCall->setRepeatCount(repeatCount);
    // Registered before add registers onRemove: a finishing object is back in its
    // pool before it leaves the list.
    delayedCall->addEventListener(Event::REMOVE_FROM_JUGGLER, pooledDelayedCallListener());
    add(delayedCall);
    return delayedCall;
}

TweenPtr Juggler::tween(const Value& target, double time, const Value& properties) {
    const auto& info = Tween::staticClassInfo();
    // The settings are told from the target's properties by the table the
    // scene's class list fills; without it every setting would be the target's.
    if (properties.isObject()) platform::lang::ClassRegistry::requireEntered(info);
    TweenPtr tween = Tween::fromPool(target, time, Transitions::LINEAR);

    if (properties.isObject()) {
        for (const auto& [key, value] : properties.asObject()->members()) {
            if (const auto* member = info.findProperty(key)) {
                if (!member->set)
                    throw platform::lang::ReferenceError("Error #1074: Illegal write to read-only property " +
                                                             key + " on " + info.name() + ".",
                                                         1074);
                member->set(*tween, value);
            } else if (info.findMethod(key)) {
                throw platform::lang::ReferenceError(
                    "Error #1037: Cannot assign to a method " + key + " on " + info.name() + ".", 1037);
            } else if (target.has(key)) {
                tween->animate(key, value.isNumber() ? value.asNumber() : 0.0);
            } else {
                throw platform::lang::ArgumentError("Invalid property: " + key);
            }
        }
    }

    tween->addEventListener(Event::REMOVE_FROM_JUGGLER, pooledTweenListener());
    add(tween);
    return tween;
}

void Juggler::advanceTime(double time) {
    // Objects added during the pass wait for the next one.
    const size_t numObjects = mObjects.size();
    mElapsedTime += time;
    if (numObjects == 0) return;

    size_t currentIndex = 0;
    for (size_t i = 0; i < numObjects; ++i) {
        // Kept alive for its call: it may remove itself, or be removed.
        IAnimatablePtr object = mObjects[i];
        if (!object) continue;
        // Moved before the call, so an object that removes itself is found at its new place.
        if (currentIndex != i) {
            mObjects[currentIndex] = object;
            mObjects[i] = nullptr;
        }
        object->advanceTime(time);
        ++currentIndex;
    }

    if (currentIndex != numObjects) {
        // Objects appended during the pass close up behind the survivors.
        const size_t length = mObjects.size();
        for (size_t i = numObjects; i < length; ++i)
            mObjects[currentIndex++] = std::move(mObjects[i]);
        mObjects.resize(currentIndex);
    }
}

void Juggler::onRemove(const events::EventPtr& event) {
    std::shared_ptr<EventDispatcher> target = event->target();
    remove(dynamic_cast<IAnimatable*>(target.get()));
    // Chaining: a completed tween hands over to its next tween.
    if (auto* tween = dynamic_cast<Tween*>(target.get()); tween && tween->isComplete())
        add(tween->nextTween());
}

} // namespace scene::animation
