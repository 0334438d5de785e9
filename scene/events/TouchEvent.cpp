/*
 * Answers a listener's questions about the touches in the shared list and carries the event along
 * bubble chains. One pass may call dispatch several times, and the list of visited objects lasts
 * across those calls until renew empties it. The single-touch queries filter through getTouches
 * into one scratch list. The time stamp is worked out at construction and on renewal, not when it
 * is read.
 */
#include "scene/events/TouchEvent.h"

#include "platform/lang/ClassInfo.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/TouchPhase.h"

#include <algorithm>

namespace scene::events {

using display::DisplayObject;
using platform::lang::ClassInfo;
using platform::lang::Value;

namespace {

// Shared by getTouch and interactsWith, which run no listener while it is filled
// and leave it empty, so nested calls from listeners are safe.
TouchEvent::TouchList& scratchTouches() {
    static TouchEvent::TouchList touches;
    return touches;
}

// Lets getTouches loop over a reference in either case; a temporary list in its place would make
// the conditional copy the event's touches.
const TouchEvent::TouchList& emptyList() {
    static const TouchEvent::TouchList empty;
    return empty;
}

} // namespace

TouchEvent::TouchEvent(std::string_view type, std::shared_ptr<const TouchList> touches, bool shiftKey,
                       bool ctrlKey, bool bubbles)
    : Event(type, bubbles), mTouches(std::move(touches)), mShiftKey(shiftKey), mCtrlKey(ctrlKey) {
    computeTimestamp();
}

ClassInfo& TouchEvent::staticClassInfo() {
    static ClassInfo info("scene.events::TouchEvent", &Event::staticClassInfo());
    return info;
}

void TouchEvent::registerClass() {
    staticClassInfo()
        .property<TouchEvent>("timestamp", &TouchEvent::timestamp)
        .property<TouchEvent>("shiftKey", &TouchEvent::shiftKey)
        .property<TouchEvent>("ctrlKey", &TouchEvent::ctrlKey);
}

void TouchEvent::computeTimestamp() {
    mTimestamp = -1.0;
    if (!mTouches) return;
    // Stamps of 0.5 and 0.7 give 0.7. A touch not stamped yet holds NaN, which fails the
    // comparison and changes nothing.
    for (const auto& touch : *mTouches)
        if (touch->timestamp() > mTimestamp) mTimestamp = touch->timestamp();
}

void TouchEvent::renew(bool shiftKey, bool ctrlKey) {
    reset(type(), bubbles());
    mShiftKey = shiftKey;
    mCtrlKey = ctrlKey;
    // Objects reached in the last pass would otherwise be skipped in the next one.
    mVisitedObjects.clear();
    computeTimestamp();
}

TouchEvent::TouchList& TouchEvent::getTouches(const DisplayObject* target, Phase phase,
                                              TouchList& result) const {
    // A null target matches no touch, because isTouching refuses it.
    for (const auto& touch : mTouches ? *mTouches : emptyList())
        if (touch->isTouching(target) && (!phase || touch->phase() == *phase)) result.push_back(touch);
    return result;
}

TouchEvent::TouchList TouchEvent::getTouches(const DisplayObject* target, Phase phase) const {
    TouchList result;
    return getTouches(target, phase, result);
}

TouchPtr TouchEvent::getTouch(const DisplayObject* target, Phase phase, int32_t id) const {
    auto& found = getTouches(target, phase, scratchTouches());
    TouchPtr touch;
    // With a negative id and nothing found, the other branch searches an empty list and the result
    // stays null.
    if (id < 0 && !found.empty()) {
        touch = found.front();
    } else {
        auto it = std::find_if(found.begin(), found.end(), [id](const TouchPtr& t) { return t->id() == id; });
        if (it != found.end()) touch = *it;
    }
    // getTouches appends, so leftovers would show up in the next query. They would also hold
    // references that keep the touch processor from reusing the touches.
    found.clear();
    return touch;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    auto& found = getTouches(target, std::nullopt, scratchTouches());
    const bool interacts = std::any_of(found.rbegin(), found.rend(),
                                       [](const TouchPtr& t) { return t->phase() != TouchPhase::ENDED; });
    found.clear();
    return interacts;
}

TouchEvent::TouchList TouchEvent::touches() const {
    return mTouches ? *mTouches : TouchList();
}

// For the chains A, P, R and then B, P, R, the first call reaches A, P and R and the second only
// B, provided no listener stops the event.
void TouchEvent::dispatch(std::span<const Touch::ChainLink> chain) {
    if (chain.empty()) return;
    // Without bubbling only the first link is tried, so if that object has died no listener runs,
    // even though a living ancestor becomes the target below.
    const size_t count = bubbles() ? chain.size() : 1;
    // Held, not pointed at: a listener may drop the previous target's last owner.
    std::shared_ptr<EventDispatcher> previousTarget = target();
    // The first object, or the first that still lives when it has died.
    auto first =
        std::find_if(chain.begin(), chain.end(), [](const Touch::ChainLink& l) { return !l.life.expired(); });
    setTarget(first == chain.end() ? nullptr : first->object);
    for (size_t i = 0; i < count; ++i) {
        // Kept alive for its listeners; one that died meanwhile is skipped.
        std::shared_ptr<EventDispatcher> element = chain[i].lock();
        if (!element) continue;
        if (std::find(mVisitedObjects.begin(), mVisitedObjects.end(), element.get()) != mVisitedObjects.end())
            continue;
        const bool stop = element->invokeEvent(*this);
        // Recorded even when the event is stopped here, so another chain through this object does
        // not run its listeners again.
        mVisitedObjects.push_back(element.get());
        if (stop) break;
    }
    setTarget(previousTarget.get());
}

} // namespace scene::events
