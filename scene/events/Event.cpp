/*
 * Implements events and the pool that recycles them. Target and current target are each stored as
 * a raw pointer beside a weak reference, and the getters turn such a pair into an owning pointer
 * or null. A pooled event leaves through fromPool, which resets it, and returns through toPool,
 * which strips it.
 */
#include "scene/events/Event.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/EventDispatcher.h"
#include "scene/utils/FormatString.h"

#include <vector>

namespace scene::events {

using platform::lang::ClassInfo;
using platform::lang::Value;

namespace {

// Used as a stack and without a lock, so fromPool and toPool must not run on two threads at once.
std::vector<EventPtr>& eventPool() {
    static std::vector<EventPtr> pool;
    return pool;
}

// The lock proves the object alive before `raw` is handed out. The aliasing constructor then
// shares the owner's count while pointing at `raw`, so no cast from NativeObject is needed.
std::shared_ptr<EventDispatcher> lockDispatcher(const std::weak_ptr<platform::lang::NativeObject>& life,
                                                EventDispatcher* raw) {
    auto owner = life.lock();
    if (!owner) return nullptr;
    return std::shared_ptr<EventDispatcher>(std::move(owner), raw);
}

} // namespace

Event::Event(std::string_view type, bool bubbles, Value data)
    : mType(type), mBubbles(bubbles), mData(std::move(data)) {}

ClassInfo& Event::staticClassInfo() {
    static ClassInfo info("scene.events::Event", &NativeObject::staticClassInfo());
    return info;
}

void Event::registerClass() {
    staticClassInfo()
        .property<Event>("type", &Event::type)
        .property<Event>("bubbles", &Event::bubbles)
        .property<Event>("data", &Event::data)
        .property<Event>("target", &Event::target)
        .property<Event>("currentTarget", &Event::currentTarget);
}

std::string Event::toString() const {
    return utils::formatString("[{0} type=\"{1}\" bubbles={2}]", classInfo().shortName(), mType, mBubbles);
}

std::shared_ptr<EventDispatcher> Event::target() const {
    return lockDispatcher(mTarget, mTargetRaw);
}

std::shared_ptr<EventDispatcher> Event::currentTarget() const {
    return lockDispatcher(mCurrentTarget, mCurrentTargetRaw);
}

void Event::setTarget(EventDispatcher* value) {
    mTargetRaw = value;
    // A dispatcher without a shared owner yet, as in its constructor, gives an empty weak
    // reference: target() then reports null although the raw pointer is set.
    mTarget = value ? value->weak_from_this() : std::weak_ptr<platform::lang::NativeObject>();
}

void Event::setCurrentTarget(EventDispatcher* value) {
    mCurrentTargetRaw = value;
    mCurrentTarget = value ? value->weak_from_this() : std::weak_ptr<platform::lang::NativeObject>();
}

Event& Event::reset(std::string_view type, bool bubbles, Value data) {
    mType.assign(type);
    mBubbles = bubbles;
    mData = std::move(data);
    setCurrentTarget(nullptr);
    setTarget(nullptr);
    // Cleared here because toPool leaves both flags as the dispatch set them; a stale one would
    // cut the next dispatch short.
    mStopsPropagation = false;
    mStopsImmediatePropagation = false;
    return *this;
}

EventPtr Event::fromPool(std::string_view type, bool bubbles, Value data) {
    auto& pool = eventPool();
    if (pool.empty()) return create(type, bubbles, std::move(data));
    EventPtr event = std::move(pool.back());
    pool.pop_back();
    event->reset(type, bubbles, std::move(data));
    return event;
}

// The event must not be null and must be given back once: pushed twice, it would come out for two
// dispatches at the same time.
void Event::toPool(EventPtr event) {
    // The stop flags stay until the event comes out again.
    event->setCurrentTarget(nullptr);
    event->setTarget(nullptr);
    // Lets go of the data now, so an idle event does not hold on to it until its next use.
    event->mData = Value::null();
    eventPool().push_back(std::move(event));
}

size_t Event::poolSize() {
    return eventPool().size();
}

} // namespace scene::events
