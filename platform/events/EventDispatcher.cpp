/*
 * Keeps listeners by event type, in a capture list and a bubble list sorted by priority, and
 * carries events along a path of ancestors. dispatchEvent goes down the path for capture, then to
 * this object, then back up if the event bubbles, calling deliver() at each stop. Lists are copied
 * on write: deliver() walks a shared snapshot, so listeners may add or remove registrations
 * meanwhile. Registrations whose function has died are skipped and swept out by dropDead().
 */
#include "platform/events/EventDispatcher.h"

#include "platform/events/Event.h"
#include "platform/events/EventPhase.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"

#include <algorithm>

namespace platform::events {

using lang::ClassInfo;
using lang::Function;
using lang::FunctionPtr;
using lang::NativeObject;
using lang::Value;

// One registration. addEventListener fills either `strong` or `weak`, and lists hold it by
// shared_ptr, so a copied list still shares its `removed` flag.
struct EventDispatcher::Listener {
    FunctionPtr strong;
    std::weak_ptr<Function> weak; // only for weakly registered lambdas
    int priority = 0;
    // Set on removal, so that a dispatch holding an older snapshot skips it.
    bool removed = false;

    FunctionPtr get() const { return strong ? strong : weak.lock(); }
    // Dead registrations never match: a new object may live at a dead one's address.
    FunctionPtr live() const {
        FunctionPtr f = get();
        return f && f->alive() ? f : nullptr;
    }
};

// A given target is reported as the event's target in place of this object; its life token tells
// later whether it still exists.
EventDispatcher::EventDispatcher(NativeObject* target) : mTarget(target) {
    if (target) mTargetLife = target->lifeToken();
}

EventDispatcher::~EventDispatcher() = default;

ClassInfo& EventDispatcher::staticClassInfo() {
    static ClassInfo info("platform.events::EventDispatcher", &NativeObject::staticClassInfo());
    return info;
}

void EventDispatcher::registerClass() {
    auto& info = staticClassInfo();
    auto self = [](NativeObject& o) -> EventDispatcher& { return static_cast<EventDispatcher&>(o); };
    // A missing argument reads as an empty Value, so callers by name may leave out trailing ones.
    auto arg = [](std::span<const Value> a, size_t i) { return i < a.size() ? a[i] : Value(); };
    info.addMethod("addEventListener",
                   [=](NativeObject& o, std::span<const Value> a) {
                       // A listener that is not a function becomes null, which addEventListener
                       // answers with a TypeError; removeEventListener below ignores it instead.
                       self(o).addEventListener(
                           arg(a, 0).toString(), arg(a, 1).isFunction() ? arg(a, 1).asFunction() : nullptr,
                           arg(a, 2).toBoolean(), arg(a, 3).toInt32(), arg(a, 4).toBoolean());
                       return Value();
                   })
        .addMethod("removeEventListener",
                   [=](NativeObject& o, std::span<const Value> a) {
                       if (arg(a, 1).isFunction())
                           self(o).removeEventListener(arg(a, 0).toString(), arg(a, 1).asFunction(),
                                                       arg(a, 2).toBoolean());
                       return Value();
                   })
        .addMethod("dispatchEvent",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).dispatchEvent(arg(a, 0).asNative<Event>()));
                   })
        .addMethod("hasEventListener",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).hasEventListener(arg(a, 0).toString()));
                   })
        .addMethod("willTrigger", [=](NativeObject& o, std::span<const Value> a) {
            return Value(self(o).willTrigger(arg(a, 0).toString()));
        });
}

NativeObject* EventDispatcher::targetObject() {
    if (mTarget && !mTargetLife.expired()) return mTarget;
    return this;
}

// Returns a list that no snapshot shares. During a dispatch deliver() holds a second reference, so
// the count is above 1 and the change goes to a fresh copy. Call it before every change to a list.
EventDispatcher::ListenerList& EventDispatcher::writable(std::shared_ptr<ListenerList>& list) {
    if (!list)
        list = std::make_shared<ListenerList>();
    else if (list.use_count() > 1)
        list = std::make_shared<ListenerList>(*list);
    return *list;
}

void EventDispatcher::addEventListener(std::string_view type, const FunctionPtr& listener, bool useCapture,
                                       int priority, bool useWeakReference) {
    if (!listener) throw lang::TypeError("Error #2007: Parameter listener must be non-null.", 2007);
    auto it = mLists.find(type);
    if (it == mLists.end()) it = mLists.emplace(std::string(type), Lists{}).first;
    auto& slot = useCapture ? it->second.capture : it->second.bubble;
    if (slot) {
        // Adding the same function again for the same type and phase changes nothing: the first
        // registration keeps its place and priority.
        for (auto& l : *slot)
            if (auto f = l->live(); f && f->sameAs(*listener)) return;
    }
    // `slot` refers to the map's pointer, not to the list, so it stays valid if dropDead replaces
    // the list.
    dropDead(it->first, useCapture);
    auto& list = writable(slot);
    auto entry = std::make_shared<Listener>();
    // A bound listener is held strongly even when a weak reference was asked for.
    if (useWeakReference && !listener->bound())
        entry->weak = listener;
    else
        entry->strong = listener;
    entry->priority = priority;
    // Inserts before the first lower priority, so equal priorities run in the order they were
    // added: 5 added to 10, 5, 0 goes to index 2.
    auto pos = std::find_if(list.begin(), list.end(), [&](auto& l) { return l->priority < priority; });
    list.insert(pos, std::move(entry));
}

void EventDispatcher::removeEventListener(std::string_view type, const FunctionPtr& listener,
                                          bool useCapture) {
    auto it = mLists.find(type);
    if (it == mLists.end() || !listener) return;
    auto& slot = useCapture ? it->second.capture : it->second.bubble;
    if (!slot) return;
    for (size_t i = 0; i < slot->size(); ++i) {
        auto f = (*slot)[i]->live();
        if (!f || !f->sameAs(*listener)) continue;
        (*slot)[i]->removed = true;
        // writable() may swap in a copy, but the order is the same, so index i still names the
        // entry.
        auto& list = writable(slot);
        list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

void EventDispatcher::dropDead(const std::string& type, bool capture) {
    auto it = mLists.find(type);
    if (it == mLists.end()) return;
    auto& slot = capture ? it->second.capture : it->second.bubble;
    // Leaves early when all are live, so that no copy is made for nothing.
    if (!slot || std::all_of(slot->begin(), slot->end(), [](auto& l) { return l->live() != nullptr; }))
        return;
    auto& list = writable(slot);
    std::erase_if(list, [](auto& l) {
        if (l->live()) return false;
        // Older snapshots share this entry and skip it from now on.
        l->removed = true;
        return true;
    });
}

bool EventDispatcher::dispatchEvent(const EventPtr& given) {
    if (!given) throw lang::TypeError("Error #2007: Parameter event must be non-null.", 2007);
    // A listener that re-dispatches the event it is handling gets a copy, so the
    // outer dispatch keeps its own target and flags.
    EventPtr event = given->mDispatching ? given->clone() : given;
    // A listener may drop this dispatcher's last owner; it lives until the dispatch ends.
    std::shared_ptr<NativeObject> self = weak_from_this().lock();
    // Holds the ancestors strongly, so the path stays intact whatever listeners release. Its order
    // is nearest ancestor first, as the reversed capture walk and the forward bubbling walk
    // require.
    std::vector<std::shared_ptr<EventDispatcher>> path;
    propagationPath(path);

    Event& e = *event;
    e.mTarget.set(targetObject());
    // Clears what an earlier dispatch left, so the same event can be sent again.
    e.mStopped = e.mStoppedImmediately = e.mDefaultPrevented = false;
    e.mDispatching = true;
    // A destructor clears the flag, so it is also cleared when a listener throws; otherwise later
    // dispatches of the event would work on a clone.
    struct Finish {
        Event& e;
        ~Finish() { e.mDispatching = false; }
    } finish{e};
    const Value argument(event);

    for (auto it = path.rbegin(); it != path.rend() && !e.mStopped; ++it)
        (*it)->deliver(e, argument, true, EventPhase::CAPTURING_PHASE);
    // The target's own capture listeners are not called: only its bubble list is used here.
    if (!e.mStopped) deliver(e, argument, false, EventPhase::AT_TARGET);
    if (e.mBubbles) {
        for (auto& ancestor : path) {
            if (e.mStopped) break;
            ancestor->deliver(e, argument, false, EventPhase::BUBBLING_PHASE);
        }
    }
    return !e.mDefaultPrevented;
}

void EventDispatcher::deliver(Event& e, const Value& argument, bool capture, uint32_t phase) {
    // Set even when there are no listeners here, so the event's current target and phase follow
    // the whole walk.
    e.mCurrentTarget.set(targetObject());
    e.mEventPhase = phase;
    auto it = mLists.find(e.type());
    if (it == mLists.end()) return;
    // The snapshot: changes made by listeners copy the live list instead of touching this one.
    std::shared_ptr<ListenerList> snapshot = capture ? it->second.capture : it->second.bubble;
    if (!snapshot) return;
    bool sawDead = false;
    for (auto& l : *snapshot) {
        // Catches a listener that an earlier one removed during this same walk.
        if (l->removed) continue;
        FunctionPtr f = l->live();
        if (!f) {
            sawDead = true;
            continue;
        }
        // The listener may add or remove listeners or drop owners; `f` and the
        // snapshot stay alive for the call.
        f->callWithArity(std::span<const Value>(&argument, 1));
        // stopImmediatePropagation also sets mStopped, so this break ends the rest of the path
        // too.
        if (e.mStoppedImmediately) break;
    }
    // Sweeping waits until the walk is over and looks the type up again, since listeners may have
    // changed the map.
    if (sawDead) dropDead(e.type(), capture);
}

bool EventDispatcher::hasLive(std::string_view type) const {
    auto it = mLists.find(type);
    if (it == mLists.end()) return false;
    // Both phases count, so a capture listener alone is enough for true.
    for (auto* slot : {&it->second.bubble, &it->second.capture})
        if (*slot &&
            std::any_of((*slot)->begin(), (*slot)->end(), [](auto& l) { return l->live() != nullptr; }))
            return true;
    return false;
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return hasLive(type);
}

// Looks at ancestors whether or not an event would bubble, since their capture listeners could run
// too.
bool EventDispatcher::willTrigger(std::string_view type) const {
    if (hasLive(type)) return true;
    std::vector<std::shared_ptr<EventDispatcher>> path;
    propagationPath(path);
    return std::any_of(path.begin(), path.end(), [&](auto& d) { return d->hasLive(type); });
}

} // namespace platform::events
