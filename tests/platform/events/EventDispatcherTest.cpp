/*
 * Checks how a dispatcher orders, stores, calls and forgets its listeners, and what it does to the
 * event it sends. Most tests register listeners made by the spy, dispatch an event and compare the
 * recorded tags, whose order is the order of the calls. The spy records a call before it runs the
 * listener's own action, so a nested dispatch shows up after the call that caused it. Later tests
 * cover ownership, exceptions, nested dispatch and the capture and bubbling path that a subclass
 * supplies.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/events/Event.h"
#include "platform/events/EventPhase.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::EventPhase;
using platform::events::EventPtr;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using testing::ElementsAre;

namespace {

// Counts its calls, so that bindings of a member function can be tested apart from the spy's
// lambdas. It also serves as a plain object that can stand in as a target.
struct Receiver : NativeObject {
    int calls = 0;
    void onEvent(std::shared_ptr<Event>) { ++calls; }
};

// By default the event neither bubbles nor can be cancelled. Calling this for each dispatch gives
// a fresh event, while tests about reuse keep one in a variable.
EventPtr event(const char* type = "ping", bool bubbles = false, bool cancelable = false) {
    return std::make_shared<Event>(type, bubbles, cancelable);
}

// GoogleTest builds a new fixture for each test, so no listener or recorded call carries over from
// one test to the next.
class EventDispatcherTest : public testing::Test {
  protected:
    // Held by a shared pointer because one test drops this owner from inside a listener, and
    // another puts the dispatcher into a node's list of parents.
    std::shared_ptr<EventDispatcher> dispatcher = std::make_shared<EventDispatcher>();
    test::ListenerSpy spy;
};

} // namespace

// Priority 5 gives b and d, priority 0 gives a and c, and -1 gives e. Within one priority the
// order of adding decides. The listener x waits for another type and must stay silent.
TEST_F(EventDispatcherTest, HigherPriorityFirstThenFirstAdded) {
    dispatcher->addEventListener("ping", spy.listener("a"), false, 0);
    dispatcher->addEventListener("ping", spy.listener("b"), false, 5);
    dispatcher->addEventListener("ping", spy.listener("c"), false, 0);
    dispatcher->addEventListener("ping", spy.listener("d"), false, 5);
    dispatcher->addEventListener("ping", spy.listener("e"), false, -1);
    dispatcher->addEventListener("other", spy.listener("x"));
    dispatcher->dispatchEvent(event());
    EXPECT_THAT(spy.tags(), ElementsAre("b", "d", "a", "c", "e"));
    EXPECT_EQ(spy.calls()[0].eventType, "ping");
}

// Function::bind is called anew for each add and remove, so both must recognise a listener by its
// object and member, not by the Function pointer they are handed.
TEST_F(EventDispatcherTest, BindingsOfOneMemberToOneObjectAreOneListener) {
    auto r = std::make_shared<Receiver>();
    dispatcher->addEventListener("ping", Function::bind(r, &Receiver::onEvent));
    // Re-adding, even with another priority, is a no-op.
    dispatcher->addEventListener("ping", Function::bind(r, &Receiver::onEvent), false, 9);
    // Two adds were made but one registration exists, so the count is 1 and not 2.
    dispatcher->dispatchEvent(event());
    EXPECT_EQ(r->calls, 1);

    dispatcher->removeEventListener("ping", Function::bind(r, &Receiver::onEvent));
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
    dispatcher->dispatchEvent(event());
    EXPECT_EQ(r->calls, 1);

    // A capture registration is a separate one.
    dispatcher->addEventListener("ping", Function::bind(r, &Receiver::onEvent), true);
    // This removal leaves the capture argument at its default, so it does not match the capture
    // registration, which must survive it.
    dispatcher->removeEventListener("ping", Function::bind(r, &Receiver::onEvent));
    EXPECT_TRUE(dispatcher->hasEventListener("ping"));
}

// A dispatch works on the listeners as they stood when it began: one added meanwhile has to wait
// for the next dispatch, while one removed before its turn is not called any more.
TEST_F(EventDispatcherTest, ChangesDuringDispatchApplyToTheSnapshot) {
    FunctionPtr late = spy.listener("late");
    FunctionPtr added = spy.listener("added");
    FunctionPtr self;
    // The lambda takes self by reference because the variable is filled only after the lambda has
    // been made; a copy would hold null.
    self = spy.listener("self", 1, [&](auto) {
        dispatcher->removeEventListener("ping", self);
        dispatcher->removeEventListener("ping", late);
        dispatcher->addEventListener("ping", added);
    });
    dispatcher->addEventListener("ping", self);
    dispatcher->addEventListener("ping", late);
    dispatcher->dispatchEvent(event());
    EXPECT_THAT(spy.tags(), ElementsAre("self"));

    // The second round shows the lasting result of the changes: self and late are gone, and added
    // is now registered.
    spy.clear();
    dispatcher->dispatchEvent(event());
    EXPECT_THAT(spy.tags(), ElementsAre("added"));
}

// A lambda may declare fewer or more parameters than the one event there is to pass. The argument
// list is cut or padded to the declared count.
TEST_F(EventDispatcherTest, ListenersGetArgumentsByTheirDeclaredCount) {
    dispatcher->addEventListener("ping", spy.listener("none", 0));
    dispatcher->addEventListener("ping", spy.listener("one", 1));
    dispatcher->addEventListener("ping", spy.listener("two", 2));
    auto e = event();
    dispatcher->dispatchEvent(e);
    ASSERT_EQ(spy.calls().size(), 3u);
    EXPECT_TRUE(spy.calls()[0].args.empty());
    ASSERT_EQ(spy.calls()[1].args.size(), 1u);
    // The listener receives the very event that was dispatched, not a clone, since that event was
    // not already in flight.
    EXPECT_EQ(spy.calls()[1].args[0].identity(), e.get());
    ASSERT_EQ(spy.calls()[2].args.size(), 2u);
    // Only the event can fill a parameter, so the second one arrives as undefined.
    EXPECT_TRUE(spy.calls()[2].args[1].isUndefined());
}

TEST_F(EventDispatcherTest, StopImmediatePropagationEndsTheDispatchForThisEventOnly) {
    dispatcher->addEventListener("ping", spy.listener("a", 1, [](auto args) {
        args[0].template asNative<Event>()->stopImmediatePropagation();
    }));
    dispatcher->addEventListener("ping", spy.listener("b"));
    auto e = event();
    dispatcher->dispatchEvent(e);
    // Listener b sits on the same dispatcher and still does not run, which is what sets this call
    // apart from stopPropagation.
    EXPECT_THAT(spy.tags(), ElementsAre("a"));
    // A reused event starts its next dispatch with fresh flags.
    dispatcher->dispatchEvent(e);
    EXPECT_THAT(spy.tags(), ElementsAre("a", "a"));
}

TEST_F(EventDispatcherTest, PreventDefaultWorksOnlyOnCancelableEvents) {
    dispatcher->addEventListener("ping", spy.listener("a", 1, [](auto args) {
        args[0].template asNative<Event>()->preventDefault();
    }));
    // The result is true unless the default was prevented. This event is not cancelable, so the
    // listener's preventDefault has no effect on it.
    EXPECT_TRUE(dispatcher->dispatchEvent(event("ping", false, false)));
    auto cancelable = event("ping", false, true);
    EXPECT_FALSE(dispatcher->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable->isDefaultPrevented());
}

TEST_F(EventDispatcherTest, WeakLambdaEndsWithItsLastOwner) {
    FunctionPtr weak = spy.listener("weak");
    dispatcher->addEventListener("ping", weak, false, 0, true);
    // A strong registration keeps a lambda that nobody else holds.
    dispatcher->addEventListener("ping", spy.listener("strong"));
    dispatcher->dispatchEvent(event());
    // The variable was the last strong owner of this lambda, as the registration was made with the
    // weak flag.
    weak.reset();
    dispatcher->dispatchEvent(event());
    // The first dispatch gives weak and strong, the second only strong.
    EXPECT_THAT(spy.tags(), ElementsAre("weak", "strong", "strong"));

    FunctionPtr onlyWeak = spy.listener("w");
    dispatcher->addEventListener("solo", onlyWeak, false, 0, true);
    EXPECT_TRUE(dispatcher->hasEventListener("solo"));
    onlyWeak.reset();
    // No dispatch ran in between, so the query itself must leave out a listener whose function has
    // expired.
    EXPECT_FALSE(dispatcher->hasEventListener("solo"));
}

TEST_F(EventDispatcherTest, ListenerWhoseObjectDiedIsSkipped) {
    auto r = std::make_shared<Receiver>();
    // Weak and strong registration of a member binding both leave the object free to die.
    dispatcher->addEventListener("ping", Function::bind(r, &Receiver::onEvent), false, 0, true);
    dispatcher->addEventListener("ping", spy.listener("other"));
    dispatcher->dispatchEvent(event());
    EXPECT_EQ(r->calls, 1);
    // Watches the receiver without owning it, to prove that neither the binding nor the
    // registration keeps it alive.
    std::weak_ptr<Receiver> gone = r;
    r.reset();
    EXPECT_TRUE(gone.expired());
    dispatcher->dispatchEvent(event());
    // The dead receiver is passed over without an error, and the listener after it still gets both
    // events.
    EXPECT_THAT(spy.tags(), ElementsAre("other", "other"));

    // A new object at the dead one's address is a new listener, not a duplicate.
    auto fresh = std::make_shared<Receiver>();
    dispatcher->addEventListener("ping", Function::bind(fresh, &Receiver::onEvent));
    dispatcher->dispatchEvent(event());
    EXPECT_EQ(fresh->calls, 1);
}

TEST_F(EventDispatcherTest, ExceptionLeavesTheDispatcherUsable) {
    bool fail = true;
    dispatcher->addEventListener("ping", spy.listener("thrower", 1, [&](auto) {
        if (fail) throw platform::lang::Error("boom");
    }));
    dispatcher->addEventListener("ping", spy.listener("after"));
    auto e = event();
    EXPECT_THROW(dispatcher->dispatchEvent(e), platform::lang::Error);
    // The exception passes through dispatchEvent to the caller, so the listeners behind the
    // thrower are not reached in that dispatch.
    EXPECT_THAT(spy.tags(), ElementsAre("thrower"));
    fail = false;
    // The same event object can be dispatched again without being cloned.
    dispatcher->dispatchEvent(e);
    EXPECT_THAT(spy.tags(), ElementsAre("thrower", "thrower", "after"));
}

TEST_F(EventDispatcherTest, ListenerMayDropTheDispatchersLastOwner) {
    // The fixture holds the only shared pointer, so this reset would destroy the dispatcher in the
    // middle of its own loop if the running dispatch did not keep it alive. Listener b proves that
    // the loop goes on to its end.
    dispatcher->addEventListener("ping", spy.listener("a", 0, [&](auto) { dispatcher.reset(); }));
    dispatcher->addEventListener("ping", spy.listener("b", 0));
    // A raw pointer, so that the caller adds no owner of its own.
    auto d = dispatcher.get();
    d->dispatchEvent(event());
    EXPECT_THAT(spy.tags(), ElementsAre("a", "b"));
    EXPECT_EQ(dispatcher, nullptr);
}

// An event has one target and one current target. Sending the same object on while its first
// dispatch still runs would overwrite both, so the second dispatcher works on a clone.
TEST_F(EventDispatcherTest, RedispatchingAnEventInFlightSendsACopy) {
    auto other = std::make_shared<EventDispatcher>();
    platform::lang::NativeObject* seenTarget = nullptr;
    other->addEventListener("ping", spy.listener("other", 1, [&](auto args) {
        // The target is noted during the call, while the nested dispatch is under way.
        seenTarget = args[0].template asNative<Event>()->target();
    }));
    auto e = event();
    dispatcher->addEventListener("ping", spy.listener("first", 1, [&](auto args) {
        other->dispatchEvent(args[0].template asNative<Event>());
    }));
    dispatcher->dispatchEvent(e);
    EXPECT_EQ(seenTarget, other.get());
    ASSERT_EQ(spy.calls().size(), 2u);
    // Call 0 is first, which got e itself; call 1 is other, which got the clone.
    EXPECT_NE(spy.calls()[1].args[0].identity(), e.get());
    // The nested dispatch has left the outer event's fields alone.
    EXPECT_EQ(e->target(), dispatcher.get());
    EXPECT_EQ(e->currentTarget(), dispatcher.get());
}

TEST_F(EventDispatcherTest, TargetOverrideStandsInForTheDispatcher) {
    auto owner = std::make_shared<Receiver>();
    // The owner is passed as a raw pointer and is not kept alive by the dispatcher or the event.
    // Once it dies, the target reads as null instead of dangling.
    auto wrapped = std::make_shared<EventDispatcher>(owner.get());
    wrapped->addEventListener("ping", spy.listener("a"));
    auto e = event();
    wrapped->dispatchEvent(e);
    EXPECT_EQ(e->target(), owner.get());
    // By name the target reads as the owner too.
    EXPECT_EQ(e->getProperty("target").identity(), owner.get());
    owner.reset();
    EXPECT_EQ(e->target(), nullptr);
}

namespace {
// A dispatcher with parents, as a display list will give it.
class Node : public EventDispatcher {
  public:
    std::vector<std::shared_ptr<EventDispatcher>> parents; // nearest first
  protected:
    // Hands out the parents as they are listed, nearest first. Capture walks this list backwards
    // and bubbling walks it forwards.
    void propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& out) const override { out = parents; }
};
} // namespace

TEST_F(EventDispatcherTest, SubclassSuppliesAPathForCaptureAndBubbling) {
    auto root = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    // The fixture's dispatcher is the direct parent and root is the outermost. Capture therefore
    // visits root, then the parent; bubbling would visit the parent, then root.
    child->parents = {dispatcher, root};
    auto phaseOf = [](auto args) { return args[0].template asNative<Event>()->eventPhase(); };
    std::vector<uint32_t> phases;
    auto record = [&](auto args) { phases.push_back(phaseOf(args)); };
    root->addEventListener("ping", spy.listener("root-capture", 1, record), true);
    dispatcher->addEventListener("ping", spy.listener("parent-capture", 1, record), true);
    child->addEventListener("ping", spy.listener("child-capture", 1, record), true);
    child->addEventListener("ping", spy.listener("child", 1, record));
    dispatcher->addEventListener("ping", spy.listener("parent", 1, [&](auto args) {
        record(args);
        args[0].template asNative<Event>()->stopPropagation();
    }));
    // On the same dispatcher as the listener that stops the event, so it still runs; the root
    // listener below lies one step further and does not.
    dispatcher->addEventListener("ping", spy.listener("parent-2"));
    root->addEventListener("ping", spy.listener("root"));
    // The child has listeners of its own here, so this does not show whether the parents alone
    // would be enough.
    EXPECT_TRUE(child->willTrigger("ping"));
    EXPECT_FALSE(child->willTrigger("nothing"));

    child->dispatchEvent(event("ping", true));
    // Capture listeners do not run at the target; stopPropagation lets the
    // current dispatcher finish.
    EXPECT_THAT(spy.tags(), ElementsAre("root-capture", "parent-capture", "child", "parent", "parent-2"));
    // Five listeners ran but four phases were noted, because parent-2 records none.
    EXPECT_THAT(phases, ElementsAre(EventPhase::CAPTURING_PHASE, EventPhase::CAPTURING_PHASE,
                                    EventPhase::AT_TARGET, EventPhase::BUBBLING_PHASE));
}
