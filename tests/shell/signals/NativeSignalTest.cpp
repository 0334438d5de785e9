/*
 * Tests a signal laid over an event dispatcher. Adding a listener makes a slot and registers it
 * with the target, and it is the target that calls the slots when an event of the signal's type is
 * dispatched. The signal's slots and the target's handlers have to stay in step, so the tests look
 * at both numListeners() and hasEventListener(). Events come either straight from the target or
 * through the signal, which checks them first.
 */
#include "shell/signals/NativeSignal.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/TimerEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "shell/signals/ISignal.h"
#include "shell/signals/Slot.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

using platform::events::Event;
using platform::events::EventDispatcher;
using platform::lang::Function;
using platform::lang::Value;
using shell::signals::NativeSignal;

namespace {
class NativeSignalTest : public testing::Test {
  protected:
    // Declared ahead of the signal, which needs the pointer when it is built. Members are
    // destroyed in reverse order, so the signal also goes while its target still exists.
    std::shared_ptr<EventDispatcher> target = std::make_shared<EventDispatcher>();
    NativeSignal signal{target.get(), "addedToStage"};
    test::ListenerSpy spy;

    // Dispatches on the target itself, so the checks made by the signal's own dispatch methods
    // play no part.
    void fire(const std::string& type = "addedToStage") {
        target->dispatchEvent(std::make_shared<Event>(type));
    }
};

// Catches only E, so an error of another type leaves the helper and fails the test: the type is
// checked along with the text.
template <typename E> std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.message();
    }
    return "<no error>";
}
} // namespace

TEST_F(NativeSignalTest, AddingTwiceGivesTheSameSlotAndOneHandler) {
    auto listener = spy.listener("l");
    auto first = signal.add(listener);
    // The listener is already known, so its existing slot comes back and the target gets no second
    // handler.
    EXPECT_EQ(signal.addWithPriority(listener, 9), first) << "a new priority is ignored";
    EXPECT_EQ(signal.numListeners(), 1u);
    fire();
    EXPECT_EQ(spy.count("l"), 1u);
    EXPECT_EQ(spy.calls()[0].eventType, "addedToStage");

    const char* mixed =
        "You cannot addOnce() then add() the same listener without removing the relationship first.";
    // Mixing is refused in both directions with the same text. The refused calls leave no slot
    // behind, so the count ends at 2: one lasting listener and one once listener.
    EXPECT_EQ(messageOf<platform::lang::IllegalOperationError>([&] { signal.addOnce(listener); }), mixed);
    auto once = spy.listener("once");
    signal.addOnce(once);
    EXPECT_EQ(messageOf<platform::lang::IllegalOperationError>([&] { signal.add(once); }), mixed);
    EXPECT_EQ(signal.numListeners(), 2u);
}

TEST_F(NativeSignalTest, OnceListenerLeavesBeforeItRunsAndMayComeBack) {
    // A value no correct run would store, so a listener that was not called can't pass for one
    // that saw an empty signal.
    uint32_t listenersInside = 99;
    int runs = 0;
    platform::lang::FunctionPtr again;
    // Captured by reference because `again` receives the function only after the lambda has been
    // made.
    again = Function::fromLambda([&](Value) {
        listenersInside = signal.numListeners();
        // The slot has already left the signal here, so this makes a new one. Only the first run
        // does it: the first fire runs and adds again, the second runs, and the third finds no
        // listener, which gives 2 runs.
        if (++runs == 1) signal.addOnce(again);
    });
    signal.addOnce(again);
    fire();
    EXPECT_EQ(listenersInside, 0u);
    EXPECT_EQ(signal.numListeners(), 1u) << "it added itself again";
    fire();
    fire();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(target->hasEventListener("addedToStage"));
}

TEST_F(NativeSignalTest, TargetCallsTheSlotsByPriority) {
    signal.addWithPriority(spy.listener("low"), 1);
    signal.addWithPriority(spy.listener("high"), 10);
    // A plain add() has priority 0 and so comes behind the listener with priority 1.
    signal.add(spy.listener("zero"));
    fire();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"high", "low", "zero"}));
}

TEST_F(NativeSignalTest, RemovalUnregistersFromTheTarget) {
    auto kept = spy.listener("kept");
    auto gone = spy.listener("gone");
    signal.add(kept);
    auto slot = signal.add(gone);
    EXPECT_EQ(signal.remove(gone), slot);
    // A listener that is no longer there gives null and no error.
    EXPECT_EQ(signal.remove(gone), nullptr);
    fire();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"kept"}));
    signal.removeAll();
    EXPECT_EQ(signal.numListeners(), 0u);
    EXPECT_FALSE(target->hasEventListener("addedToStage"));

    // A slot asks its signal to remove it.
    signal.add(gone)->remove();
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST_F(NativeSignalTest, ChangingTheTargetDropsEverySlot) {
    signal.add(spy.listener("l"));
    auto other = std::make_shared<EventDispatcher>();
    signal.setTarget(target.get()); // the same target: nothing happens
    EXPECT_EQ(signal.numListeners(), 1u);
    // Slots are not carried over to the new target; listeners that are still wanted have to be
    // added again.
    signal.setTarget(other.get());
    EXPECT_EQ(signal.numListeners(), 0u);
    EXPECT_FALSE(target->hasEventListener("addedToStage"));
    signal.add(spy.listener("on other"));
    other->dispatchEvent(std::make_shared<Event>("addedToStage"));
    // Fires on the old target, which must no longer reach the signal; a leftover handler would add
    // a second entry.
    fire();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"on other"}));

    // A target that is gone counts as none; a signal that goes unregisters.
    other.reset();
    // The signal doesn't own its target: the test held the only owner, and afterwards the signal
    // reports null and no dangling pointer.
    EXPECT_EQ(signal.target(), nullptr);
    {
        NativeSignal scoped(target.get(), "addedToStage");
        scoped.add(spy.listener("scoped"));
        EXPECT_TRUE(target->hasEventListener("addedToStage"));
    }
    // The slot was still added when the block ended. If the signal had not taken its handler off,
    // the target would go on calling for a signal that is gone.
    EXPECT_FALSE(target->hasEventListener("addedToStage"));
}

TEST_F(NativeSignalTest, ErrorsNameTheFaultAndChangeNothing) {
    using platform::lang::ArgumentError;
    NativeSignal detached;
    EXPECT_EQ(messageOf<ArgumentError>([&] { detached.add(spy.listener("l")); }),
              "Target object cannot be null.");
    // The missing target is reported before a slot is stored, so the signal stays empty.
    EXPECT_EQ(detached.numListeners(), 0u);
    EXPECT_EQ(messageOf<ArgumentError>([&] { detached.dispatchEvent(std::make_shared<Event>("x")); }),
              "Target object cannot be null.");

    // The values are plain numbers, yet a wrong count is what gets reported for none or two of
    // them. Only a single argument gets as far as the check for an event, where a number counts as
    // null.
    const Value two[] = {Value(1), Value(2)};
    EXPECT_EQ(messageOf<ArgumentError>([&] { signal.dispatch({}); }),
              "No more than one Event object expected.");
    EXPECT_EQ(messageOf<ArgumentError>([&] { signal.dispatch(two); }),
              "No more than one Event object expected.");
    EXPECT_EQ(messageOf<ArgumentError>([&] { signal.dispatch(std::span<const Value>(two, 1)); }),
              "Event object cannot be null.");
    EXPECT_EQ(messageOf<ArgumentError>([&] { signal.dispatchEvent(std::make_shared<Event>("resize")); }),
              "Event object has incorrect type. Expected <addedToStage> but was <resize>.");

    NativeSignal timers(target.get(), "timer", &platform::events::TimerEvent::staticClassInfo());
    // The event's type text matches here, so the refusal comes from its class alone: a plain Event
    // does not do where TimerEvent is asked for.
    EXPECT_EQ(messageOf<ArgumentError>([&] { timers.dispatchEvent(std::make_shared<Event>("timer")); }),
              "Event object [Event type=\"timer\" bubbles=false cancelable=false eventPhase=2] is not an "
              "instance of [class TimerEvent].");
}

TEST_F(NativeSignalTest, DispatchHasTheTargetDispatchAValidEvent) {
    signal.add(spy.listener("l"));
    // An event can go in as the one element of an argument list or be handed over directly; both
    // ways end at the target, hence two calls.
    const Value event[] = {Value(std::make_shared<Event>("addedToStage"))};
    signal.dispatch(event);
    EXPECT_TRUE(signal.dispatchEvent(std::make_shared<Event>("addedToStage")));
    EXPECT_EQ(spy.count("l"), 2u);
}

TEST_F(NativeSignalTest, EventClassDefaultsToEventAndIsTheOneValueClass) {
    // Each class has one description object, so comparing addresses is enough to compare classes.
    const auto& base = Event::staticClassInfo();
    EXPECT_EQ(&signal.eventClass(), &base);
    // Only the first class of the list is kept; an empty list or a null class puts Event back.
    signal.setValueClasses({&platform::events::TimerEvent::staticClassInfo(), &base});
    EXPECT_EQ(signal.valueClasses(), (std::vector<const platform::lang::ClassInfo*>{
                                         &platform::events::TimerEvent::staticClassInfo()}));
    signal.setValueClasses({});
    EXPECT_EQ(signal.valueClasses(), (std::vector<const platform::lang::ClassInfo*>{&base}));
    signal.setEventClass(nullptr);
    EXPECT_EQ(&signal.eventClass(), &base);
}

TEST(SignalRegistry, NativeSignalIsAnISignalReachedByName) {
    const auto& type = platform::lang::getDefinitionByName("signals.ISignal");
    auto target = std::make_shared<EventDispatcher>();
    auto signal = std::make_shared<NativeSignal>(target.get(), "change");
    // From here on the signal is used as a script value, with its methods and properties reached
    // by name instead of through the C++ type.
    Value member(signal);
    ASSERT_TRUE(member.isNative());
    EXPECT_TRUE(member.asNative()->classInfo().isSubclassOf(type));

    test::ListenerSpy spy;
    const Value listener[] = {Value(spy.listener("by name"))};
    Value slot = member.asNative()->callMethod("add", listener);
    EXPECT_TRUE(slot.isNative());
    EXPECT_EQ(member.get("valueClasses").asArray()->length(), 1u);
    EXPECT_EQ(member.get("numListeners").toNumber(), 1);
    target->dispatchEvent(std::make_shared<Event>("change"));
    // Removal goes by the listener, so the same function value is passed as for "add". The second
    // event then goes unheard and the count stays 1.
    member.asNative()->callMethod("remove", listener);
    target->dispatchEvent(std::make_shared<Event>("change"));
    EXPECT_EQ(spy.count("by name"), 1u);
}

namespace {
// An object with a signal over its own "addedToStage", made in its constructor,
// the way the program's entry object waits for the stage.
class WaitsForStage : public EventDispatcher {
  public:
    // Passes a raw pointer to itself while no shared pointer owns the object yet. The dispatcher
    // base is already built at this point, so the signal can register with it.
    WaitsForStage() : added(this, Event::ADDED_TO_STAGE) {
        added.addOnce(Function::bind(this, &WaitsForStage::onAdded));
    }
    void onAdded(Value) {
        ++runs;
        listenersDuringRun = added.numListeners();
        handlerStillRegistered = hasEventListener(Event::ADDED_TO_STAGE);
    }
    // Members are destroyed before the base class, so the signal goes while the dispatcher part of
    // the object is still there.
    NativeSignal added;
    int runs = 0;
    // This and the flag below start at values the test rejects, so they pass only if onAdded()
    // really ran.
    uint32_t listenersDuringRun = 99;
    bool handlerStillRegistered = true;
};
} // namespace

TEST(NativeSignalOnItsOwner, RunsOnceUnregisteredFirstAndNeverKeepsItsOwnerAlive) {
    auto owner = std::make_shared<WaitsForStage>();
    owner->dispatchEvent(std::make_shared<Event>(Event::ADDED_TO_STAGE));
    // The once listener left with the first event, so this one must not raise the count of runs.
    owner->dispatchEvent(std::make_shared<Event>(Event::ADDED_TO_STAGE));
    EXPECT_EQ(owner->runs, 1);
    EXPECT_EQ(owner->listenersDuringRun, 0u);
    EXPECT_FALSE(owner->handlerStillRegistered);

    std::weak_ptr<WaitsForStage> watch = owner;
    auto waiting = std::make_shared<WaitsForStage>();
    watch = waiting;
    // No event was sent, so the once listener is still in place. A signal or bound method that
    // shared ownership of the object would keep it alive here.
    waiting.reset();
    EXPECT_TRUE(watch.expired()) << "a signal over its owner makes no cycle";
}
