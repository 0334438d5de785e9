#include "scene/events/EventDispatcher.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/events/Event.h"

#include <algorithm>

namespace scene::events {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::Value;

namespace {

using Chain = std::vector<std::shared_ptr<EventDispatcher>>;

// Bubble chains free for reuse, each empty. Nested bubbling dispatches take one
// each, so they never share a chain.
std::vector<Chain>& bubbleChains() {
    static std::vector<Chain> chains;
    return chains;
}

// Gives the chain back to the pool also when a listener throws.
struct ChainLease {
    Chain chain;
    ChainLease() {
        auto& pool = bubbleChains();
        if (!pool.empty()) {
            chain = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~ChainLease() {
        // NOTE: releasing the chain may destroy dispatchers that a listener detached.
        chain.clear();
        bubbleChains().push_back(std::move(chain));
    }
};

} // namespace

EventDispatcher::~EventDispatcher() = default;

ClassInfo& EventDispatcher::staticClassInfo() {
    static ClassInfo info("scene.events::EventDispatcher", &NativeObject::staticClassInfo());
    return info;
}

void EventDispatcher::registerClass() {}

const EventDispatcher::ListenerList* EventDispatcher::findList(std::string_view type) const {
    if (!mEventListeners) return nullptr;
    auto it = mEventListeners->find(type);
    return it == mEventListeners->end() ? nullptr : &it->second;
}

void EventDispatcher::addEventListener(std::string_view type, const Listener& listener) {
    if (!listener) throw platform::lang::nullObjectError();
    if (!mEventListeners) mEventListeners = std::make_unique<ListenerMap>();
    auto it = mEventListeners->find(type);
    if (it == mEventListeners->end()) {
        mEventListeners->emplace(std::string(type), std::make_shared<std::vector<Listener>>(1, listener));
        return;
    }
    auto& list = *it->second;
    bool hasDead = false;
    for (auto& existing : list) {
        if (existing->sameAs(*listener)) return;
        hasDead = hasDead || !existing->alive();
    }
    if (!hasDead) {
        // Appending in place is safe: a running dispatch stops at the length it captured.
        list.push_back(listener);
        return;
    }
    // Bindings whose object died are dropped here, in a new list so that a running
    // dispatch keeps its own.
    auto fresh = std::make_shared<std::vector<Listener>>();
    fresh->reserve(list.size() + 1);
    for (auto& existing : list)
        if (existing->alive()) fresh->push_back(existing);
    fresh->push_back(listener);
    it->second = std::move(fresh);
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener) {
    if (!mEventListeners || !listener) return;
    auto it = mEventListeners->find(type);
    if (it == mEventListeners->end() || it->second->empty()) return;
    // A new list replaces the old one, which a running dispatch may still walk.
    auto fresh = std::make_shared<std::vector<Listener>>();
    fresh->reserve(it->second->size());
    for (auto& existing : *it->second)
        if (!existing->sameAs(*listener) && existing->alive()) fresh->push_back(existing);
    it->second = std::move(fresh);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (!type.empty() && mEventListeners) {
        auto it = mEventListeners->find(type);
        if (it != mEventListeners->end()) mEventListeners->erase(it);
    } else if (type.empty()) {
        mEventListeners.reset();
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto* list = findList(type);
    return list && !(*list)->empty();
}

void EventDispatcher::dispatchEvent(const EventPtr& event) {
    if (!event) throw platform::lang::nullObjectError();
    // An entry with an empty list still counts: the target is set below.
    if (!event->bubbles() && !findList(event->type())) return;
    // Held, not pointed at: a listener may drop the previous target's last owner.
    std::shared_ptr<EventDispatcher> previousTarget = event->target();
    event->setTarget(this);
    if (event->bubbles() && isDisplayObject())
        bubbleEvent(*event);
    else
        invokeEvent(*event);
    // NOTE: this may be destroyed here; only the event is touched from now on.
    if (previousTarget) event->setTarget(previousTarget.get());
}

bool EventDispatcher::invokeEvent(Event& event) {
    auto* found = findList(event.type());
    if (!found || (*found)->empty()) return false;
    // The captured list stays alive and unchanged for the whole walk; its length is
    // read once, so listeners added meanwhile wait for the next dispatch.
    ListenerList list = *found;
    const size_t count = list->size();
    event.setCurrentTarget(this);
    const Value eventValue(event.shared_from_this());
    for (size_t i = 0; i < count; ++i) {
        const Listener listener = (*list)[i];
        if (listener->length() == 0) {
            listener->call();
        } else if (listener->length() == 1) {
            listener->call(eventValue);
        } else {
            const Value args[2] = {eventValue, event.data()};
            listener->callWithArity(args);
        }
        // NOTE: this may be destroyed here; only the event and the captured list are touched.
        if (event.stopsImmediatePropagation()) return true;
    }
    return event.stopsPropagation();
}

void EventDispatcher::bubbleEvent(Event& event) {
    ChainLease lease;
    // The whole route is fixed, and kept alive, before any listener runs. An
    // object still in its constructor (a container adding its parts) has no
    // owner yet; nothing can destroy it meanwhile, so it rides along unowned.
    auto hold = [](EventDispatcher* dispatcher) {
        if (auto owned = dispatcher->weak_from_this().lock())
            return std::static_pointer_cast<EventDispatcher>(owned);
        return std::shared_ptr<EventDispatcher>(std::shared_ptr<void>(), dispatcher);
    };
    lease.chain.push_back(hold(this));
    for (EventDispatcher* ancestor = bubbleParent(); ancestor; ancestor = ancestor->bubbleParent())
        lease.chain.push_back(hold(ancestor));
    for (auto& element : lease.chain)
        if (element->invokeEvent(event)) break;
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, const Value& data) {
    if (!bubbles && !hasEventListener(type)) return;
    Event::Pooled pooled(type, bubbles, data);
    dispatchEvent(pooled.event());
    // NOTE: this may be destroyed here.
}

} // namespace scene::events
