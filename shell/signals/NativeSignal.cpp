/*
 * Turns a signal over to a runtime event dispatcher: the slot list records who listens, while the
 * target holds the handlers and calls them. The add variants all end in
 * registerListenerWithPriority, which changes both the list and the target, and the remove
 * functions undo both. Dispatching validates the event and hands it to the target, which reaches
 * the listeners through each slot's handler and not through the list. Access to the target goes
 * through target(), so a destroyed one is noticed before it is used.
 */
#include "shell/signals/NativeSignal.h"

#include "platform/events/Event.h"
#include "platform/events/IEventDispatcher.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "shell/signals/Slot.h"
#include "shell/signals/SlotList.h"

namespace shell::signals {

using platform::lang::ArgumentError;
using platform::lang::FunctionPtr;

// The list must be NIL before the setters run, since the list code expects a node and not a null
// pointer. Passing a null event class still goes through setEventClass, so _eventClass is set from
// here on.
NativeSignal::NativeSignal(platform::events::IEventDispatcher* target, std::string eventType,
                           const platform::lang::ClassInfo* eventClass)
    : slots(SlotList::NIL()) {
    setTarget(target);
    setEventType(std::move(eventType));
    setEventClass(eventClass);
}

NativeSignal::~NativeSignal() {
    if (target()) removeAll();
}

platform::lang::ClassInfo& NativeSignal::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::NativeSignal", &INativeDispatcher::staticClassInfo());
    return info;
}

// Keeps _valueClasses as a one-element mirror of _eventClass, so both views of the accepted class
// agree.
void NativeSignal::setEventClass(const platform::lang::ClassInfo* eventClass) {
    _eventClass = eventClass ? eventClass : &platform::events::Event::staticClassInfo();
    _valueClasses = {_eventClass};
}

void NativeSignal::setValueClasses(std::vector<const platform::lang::ClassInfo*> classes) {
    setEventClass(classes.empty() ? nullptr : classes.front());
}

uint32_t NativeSignal::numListeners() const {
    return slots->length();
}

// Only a target that is a NativeObject gives a life token to watch. For another kind of dispatcher
// the stored pointer is returned as it is, and its owner must keep it alive for as long as the
// signal uses it.
platform::events::IEventDispatcher* NativeSignal::target() const {
    if (mTargetTracked && mTargetLife.expired()) return nullptr;
    return _target;
}

void NativeSignal::setTarget(platform::events::IEventDispatcher* value) {
    // A destroyed target's address may come back as a new object: that is a new target.
    if (value == _target && target() == value) return;
    // Has to run while _target is still the old dispatcher, because unregister looks it up through
    // target(). If the old one is already destroyed, the handlers are skipped and just the list is
    // emptied.
    if (_target) removeAll();
    _target = value;
    mTargetLife.reset();
    mTargetTracked = false;
    if (auto* owner = dynamic_cast<platform::lang::NativeObject*>(value)) {
        mTargetLife = owner->lifeToken();
        mTargetTracked = true;
    }
}

ISlotPtr NativeSignal::add(const FunctionPtr& listener) {
    return registerListenerWithPriority(listener);
}

ISlotPtr NativeSignal::addWithPriority(const FunctionPtr& listener, int32_t priority) {
    return registerListenerWithPriority(listener, false, priority);
}

ISlotPtr NativeSignal::addOnce(const FunctionPtr& listener) {
    return registerListenerWithPriority(listener, true);
}

ISlotPtr NativeSignal::addOnceWithPriority(const FunctionPtr& listener, int32_t priority) {
    return registerListenerWithPriority(listener, true, priority);
}

ISlotPtr NativeSignal::registerListenerWithPriority(const FunctionPtr& listener, bool once,
                                                    int32_t priority) {
    auto* dispatcher = target();
    if (!dispatcher) throw ArgumentError("Target object cannot be null.");
    // A refused registration means the listener is already there with the same once flag, so the
    // lookup gives back its existing slot.
    if (!registrationPossible(listener, once)) return slots->find(listener);
    // The slot's constructor throws on a null listener, before the list or the target has been
    // touched.
    auto slot = std::make_shared<Slot>(listener, this, once, priority);
    // Prepending costs one node however long the list is; call order is decided by the priority
    // passed to the target below.
    slots = slots->prepend(slot);
    dispatcher->addEventListener(_eventType, slot->handler(), false, priority, false);
    return slot;
}

// Three outcomes: true for a new listener, false for a repeat, an exception for a conflict. After
// add(f), a second add(f) gives false, while addOnce(f) throws.
bool NativeSignal::registrationPossible(const FunctionPtr& listener, bool once) {
    if (!slots->nonEmpty) return true;
    ISlotPtr existing = slots->find(listener);
    if (!existing) return true;
    if (existing->once() == once) return false;
    throw platform::lang::IllegalOperationError(
        "You cannot addOnce() then add() the same listener without removing the relationship first.");
}

void NativeSignal::unregister(const ISlotPtr& slot) const {
    auto* dispatcher = target();
    if (!dispatcher) return;
    // The handler is the same function object that was given to addEventListener, which is what
    // lets the target find it again.
    if (auto* s = dynamic_cast<Slot*>(slot.get()))
        dispatcher->removeEventListener(_eventType, s->handler(), false);
}

// The slot is looked up first because its handler is needed for unregistering, and the local
// pointer keeps it alive for the caller after the list lets it go. An unknown listener gives null
// and changes nothing.
ISlotPtr NativeSignal::remove(const FunctionPtr& listener) {
    ISlotPtr slot = slots->find(listener);
    if (!slot) return nullptr;
    unregister(slot);
    slots = slots->filterNot(listener);
    return slot;
}

void NativeSignal::removeAll() {
    for (const SlotList* p = slots.get(); p->nonEmpty; p = p->tail.get())
        unregister(p->head);
    slots = SlotList::NIL();
}

void NativeSignal::dispatch(std::span<const platform::lang::Value> valueObjects) {
    if (valueObjects.size() != 1) throw ArgumentError("No more than one Event object expected.");
    // A value that holds no Event arrives as a null pointer and is rejected by the presence check
    // in dispatchEvent.
    dispatchEvent(valueObjects.front().asNative<platform::events::Event>());
}

// The checks run in this order because the later ones dereference the event. An instance of a
// subclass of the event class is accepted, but the type string must match exactly. The result is
// whatever the target's own dispatch returns.
bool NativeSignal::dispatchEvent(const platform::events::EventPtr& event) {
    auto* dispatcher = target();
    if (!dispatcher) throw ArgumentError("Target object cannot be null.");
    if (!event) throw ArgumentError("Event object cannot be null.");
    if (!event->classInfo().isSubclassOf(*_eventClass))
        throw ArgumentError("Event object " + event->toString() + " is not an instance of [class " +
                            _eventClass->shortName() + "].");
    if (event->type() != _eventType)
        throw ArgumentError("Event object has incorrect type. Expected <" + _eventType + "> but was <" +
                            event->type() + ">.");
    return dispatcher->dispatchEvent(event);
}

} // namespace shell::signals
