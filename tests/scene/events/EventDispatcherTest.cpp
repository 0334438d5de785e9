/*
 * Follows events from the registration of a listener to the return of the event to its pool.
 * Listeners mostly leave a tag in a ListenerSpy, and the tests compare the order of the tags with
 * the expected route through the display tree. Several cases change listeners, parents or object
 * lifetimes from inside a listener, since a dispatch must finish on the state it started with.
 * dispatchEventWith borrows its event from a pool shared by the dispatchers, so pool checks
 * compare with a size measured beforehand. Events made with Event::create are not pooled and can
 * be examined after the dispatch.
 */
#include "scene/events/EventDispatcher.h"
#include "scene/SceneTestObjects.h"
#include "scene/display/Sprite.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/ResizeEvent.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace scene::events;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using scene_test::Box;
using scene_test::Group;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

// Gives Function::bind a real member function to work with. A bound listener is recognised by its
// object and member, which a lambda could not show.
class Counter : public platform::lang::NativeObject {
  public:
    void onEvent(const EventPtr& e) { seen.push_back(e ? e->type() : "null"); }
    std::vector<std::string> seen;
};

std::shared_ptr<EventDispatcher> makeDispatcher() {
    return std::make_shared<EventDispatcher>();
}

} // namespace

TEST(EventDispatcher, CallsListenersAccordingToTheirDeclaredArity) {
    ListenerSpy spy;
    auto d = makeDispatcher();
    for (int arity : {0, 1, 2, 3})
        d->addEventListener("change", spy.listener("arity" + std::to_string(arity), arity));
    // The payload travels twice: as the data of the event and as the second argument for listeners
    // that declare one.
    d->dispatchEventWith("change", false, Value("payload"));

    ASSERT_THAT(spy.tags(), ElementsAre("arity0", "arity1", "arity2", "arity3"));
    EXPECT_TRUE(spy.calls()[0].args.empty());
    ASSERT_EQ(spy.calls()[1].args.size(), 1u);
    // The event has gone back to the pool by now and lost its data, but its type can still be
    // read. The payload is therefore checked through the second argument.
    EXPECT_EQ(spy.calls()[1].args[0].asNative<Event>()->type(), "change");
    ASSERT_EQ(spy.calls()[2].args.size(), 2u);
    EXPECT_EQ(spy.calls()[2].args[1].toString(), "payload");
    // Three declared parameters receive the same two, padded with undefined.
    ASSERT_EQ(spy.calls()[3].args.size(), 3u);
    EXPECT_EQ(spy.calls()[3].args[1].toString(), "payload");
    EXPECT_TRUE(spy.calls()[3].args[2].isUndefined());
}

TEST(EventDispatcher, ListenerIdentityDecidesDuplicatesAndRemoval) {
    auto d = makeDispatcher();
    auto counter = std::make_shared<Counter>();
    // Two bindings of one member to one object are one listener.
    d->addEventListener("change", Function::bind(counter, &Counter::onEvent));
    // Each call to bind makes a new function object, yet this one equals the first, so it is not
    // added again and the dispatch calls the counter once.
    d->addEventListener("change", Function::bind(counter, &Counter::onEvent));
    d->dispatchEventWith("change");
    EXPECT_EQ(counter->seen.size(), 1u);

    // Removal works with a fresh binding too; the caller need not keep the one it registered.
    d->removeEventListener("change", Function::bind(counter, &Counter::onEvent));
    EXPECT_FALSE(d->hasEventListener("change"));

    // Each lambda is its own listener, however alike.
    ListenerSpy spy;
    auto a = spy.listener("a");
    // The same tag on purpose: a is registered once despite being added twice, b counts
    // separately, and 1 + 1 gives the two calls expected below.
    auto b = spy.listener("a");
    d->addEventListener("change", a);
    d->addEventListener("change", a);
    d->addEventListener("change", b);
    d->dispatchEventWith("change");
    EXPECT_EQ(spy.count("a"), 2u);
}

TEST(EventDispatcher, ListenersOfADeadObjectAreSkippedAndDropped) {
    auto d = makeDispatcher();
    auto counter = std::make_shared<Counter>();
    d->addEventListener("change", Function::bind(counter, &Counter::onEvent));
    // This was the only strong reference. The binding does not keep its object alive, so the
    // listener is now dead while still registered.
    counter.reset();
    d->dispatchEventWith("change"); // must not touch the dead object
    ListenerSpy spy;
    d->addEventListener("change", spy.listener("live"));
    d->dispatchEventWith("change");
    EXPECT_THAT(spy.tags(), ElementsAre("live"));
}

TEST(EventDispatcher, RemovalAndAdditionDuringDispatchWaitForTheNextDispatch) {
    ListenerSpy spy;
    auto d = makeDispatcher();
    FunctionPtr second = spy.listener("second");
    FunctionPtr late = spy.listener("late");
    // The dispatch runs through the listeners as they stood at its start: second is called
    // although it has just been removed, and late is not called yet.
    d->addEventListener("change", spy.listener("first", 0, [&](auto) {
        d->removeEventListener("change", second);
        d->addEventListener("change", late);
    }));
    d->addEventListener("change", second);

    d->dispatchEventWith("change");
    EXPECT_THAT(spy.tags(), ElementsAre("first", "second"));
    spy.clear();
    // The first listener repeats its changes here without effect on the result: second is already
    // gone and late is already registered.
    d->dispatchEventWith("change");
    EXPECT_THAT(spy.tags(), ElementsAre("first", "late"));
}

TEST(EventDispatcher, EmptiedTypeKeepsItsEntry) {
    ListenerSpy spy;
    auto d = makeDispatcher();
    auto f = spy.listener("f");
    d->addEventListener("change", f);
    // Removing a listener that was never added is no error and leaves the registered one in place.
    d->removeEventListener("change", spy.listener("not registered"));
    d->dispatchEventWith("change");
    EXPECT_EQ(spy.count("f"), 1u);

    d->removeEventListener("change", f);
    EXPECT_FALSE(d->hasEventListener("change"));
    // The empty entry still counts: the target is set, nobody is called.
    auto event = Event::create("change");
    d->dispatchEvent(event);
    EXPECT_EQ(event->targetPointer(), d.get());
    // The current target is cleared when the dispatch ends, while the target stays readable on an
    // event that is not pooled.
    EXPECT_EQ(event->currentTargetPointer(), nullptr);
    // Without an entry the event is not touched.
    auto other = Event::create("other");
    d->dispatchEvent(other);
    EXPECT_EQ(other->targetPointer(), nullptr);
}

TEST(EventDispatcher, RemoveEventListenersWithoutTypeClearsEveryType) {
    ListenerSpy spy;
    auto d = makeDispatcher();
    d->addEventListener("a", spy.listener("a"));
    d->addEventListener("b", spy.listener("b"));
    // Removal by type empties that type only; listeners of other types stay.
    d->removeEventListeners("a");
    EXPECT_FALSE(d->hasEventListener("a"));
    EXPECT_TRUE(d->hasEventListener("b"));
    d->removeEventListeners("");
    EXPECT_FALSE(d->hasEventListener("b"));
}

TEST(EventDispatcher, StopPropagationFinishesTheObjectStopImmediatePropagationDoesNot) {
    ListenerSpy spy;
    auto parent = Group::make("parent");
    auto child = Box::make();
    parent->addChild(child);
    // stopPropagation lets the object in progress finish, so child2 still hears the event, but the
    // parent is never reached.
    child->addEventListener(
        "hit", spy.listener("child1", 1, [](auto a) { a[0].template asNative<Event>()->stopPropagation(); }));
    child->addEventListener("hit", spy.listener("child2"));
    parent->addEventListener("hit", spy.listener("parent"));
    child->dispatchEventWith("hit", true);
    EXPECT_THAT(spy.tags(), ElementsAre("child1", "child2"));

    spy.clear();
    auto other = Box::make();
    parent->addChild(other);
    // stopImmediatePropagation ends the dispatch at this very listener: neither o2 nor the parent
    // is called.
    other->addEventListener("hit", spy.listener("o1", 1, [](auto a) {
        a[0].template asNative<Event>()->stopImmediatePropagation();
    }));
    other->addEventListener("hit", spy.listener("o2"));
    // A non-pooled event keeps its flags: dispatched again it stops again.
    auto event = Event::create("hit", true);
    other->dispatchEvent(event);
    other->dispatchEvent(event);
    EXPECT_THAT(spy.tags(), ElementsAre("o1", "o1"));
}

TEST(EventDispatcher, BubblingFollowsTheRouteCapturedBeforeTheFirstListener) {
    ListenerSpy spy;
    auto top = Group::make("top");
    auto middle = Group::make("middle");
    auto elsewhere = Group::make("elsewhere");
    auto leaf = Box::make();
    top->addChild(middle);
    middle->addChild(leaf);
    // The listener moves the middle group to another parent halfway through. The route leaf,
    // middle, top was fixed before, so top still hears the event and the new parent does not.
    leaf->addEventListener("hit", spy.listener("leaf", 0, [&](auto) { elsewhere->addChild(middle); }));
    middle->addEventListener("hit", spy.listener("middle"));
    top->addEventListener("hit", spy.listener("top"));
    elsewhere->addEventListener("hit", spy.listener("elsewhere"));

    leaf->dispatchEventWith("hit", true);
    EXPECT_THAT(spy.tags(), ElementsAre("leaf", "middle", "top"));
    // The move itself took effect at once; only the running dispatch kept to the old route.
    EXPECT_EQ(middle->parent(), elsewhere.get());

    // A bubbling event on a plain dispatcher reaches only that dispatcher.
    auto plain = makeDispatcher();
    spy.clear();
    plain->addEventListener("hit", spy.listener("plain"));
    plain->dispatchEventWith("hit", true);
    EXPECT_THAT(spy.tags(), ElementsAre("plain"));
}

TEST(EventDispatcher, BubblingKeepsAncestorsAliveThatAListenerReleases) {
    ListenerSpy spy;
    auto top = Group::make("top");
    auto leaf = Box::make();
    top->addChild(leaf);
    top->addEventListener("hit", spy.listener("top"));
    std::weak_ptr<Group> watch = top;
    // Drops the last reference the test has to the parent while the event is still on its way
    // there. The captured route holds it until its listener has run.
    leaf->addEventListener("hit", spy.listener("leaf", 0, [&](auto) { top.reset(); }));
    leaf->dispatchEventWith("hit", true);
    EXPECT_THAT(spy.tags(), ElementsAre("leaf", "top"));
    // The route is let go when the dispatch ends, so the parent dies then and is not kept alive by
    // a stored chain.
    EXPECT_TRUE(watch.expired());
}

TEST(EventDispatcher, TargetIsRestoredAfterANestedDispatch) {
    auto a = makeDispatcher();
    auto b = makeDispatcher();
    auto event = Event::create("change");
    EventDispatcher* seenInside = nullptr;
    b->addEventListener("change", Function::fromLambda([&](EventPtr e) { seenInside = e->targetPointer(); }));
    // Passes the same event on to b in the middle of the dispatch of a. Inside, the target is b;
    // when the inner dispatch returns, it must be a again for the listeners that follow.
    a->addEventListener("change", Function::fromLambda([&](EventPtr e) { b->dispatchEvent(e); }));
    a->dispatchEvent(event);
    EXPECT_EQ(seenInside, b.get());
    EXPECT_EQ(event->targetPointer(), a.get());

    // The inner dispatch may release the outer target: it is held for the restore.
    std::weak_ptr<EventDispatcher> watch = a;
    b->addEventListener("change", Function::fromLambda([&] { a.reset(); }));
    auto again = Event::create("change");
    EventDispatcher* outer = a.get(); // nobody else holds it during the dispatch
    outer->dispatchEvent(again);
    EXPECT_TRUE(watch.expired());
    // With a gone, the event reports no target instead of a pointer to a destroyed object.
    EXPECT_EQ(again->targetPointer(), nullptr);
}

TEST(EventPool, IsLastInFirstOutAndTakesNothingWhenNobodyListens) {
    auto d = makeDispatcher();
    const size_t before = Event::poolSize();
    // No event is taken from the pool or added to it when there is no listener to receive one.
    d->dispatchEventWith("nobody");
    EXPECT_EQ(Event::poolSize(), before);

    EventPtr kept;
    // Keeps a reference beyond the dispatch. This does not stop the event from going back to the
    // pool, so a listener that stores a pooled event finds it emptied and later reused.
    d->addEventListener("change", Function::fromLambda([&](EventPtr e) { kept = e; }));
    d->dispatchEventWith("change", false, Value(5));
    ASSERT_TRUE(kept);
    // Back in the pool: stripped of data and targets, and handed out next.
    EXPECT_TRUE(kept->data().isNull());
    EXPECT_EQ(kept->targetPointer(), nullptr);
    EXPECT_EQ(kept->currentTargetPointer(), nullptr);
    // The event returned last is the first to be handed out, so the very same object comes back
    // under a new type.
    EXPECT_EQ(Event::fromPool("next").get(), kept.get());
}

TEST(EventPool, AThrowingListenerLeavesPoolAndChainsSound) {
    auto top = Group::make();
    auto leaf = Box::make();
    top->addChild(leaf);
    leaf->addEventListener("boom", Function::fromLambda([] { throw std::runtime_error("listener failed"); }));
    const size_t before = Event::poolSize(); // warm: addChild used a pooled event
    ASSERT_GE(before, 1u);
    // The exception passes through to the caller, so the event has to be returned to the pool
    // while the stack unwinds.
    EXPECT_THROW(leaf->dispatchEventWith("boom", true), std::runtime_error);
    // The pooled event came back.
    EXPECT_EQ(Event::poolSize(), before);

    // Later nested bubbling dispatches still get chains of their own.
    ListenerSpy spy;
    // Removes the throwing listener, so the next part tests only what the failed dispatch left
    // behind.
    leaf->removeEventListeners();
    // The inner event starts while the route of the outer one is still in use. If both shared one
    // chain, the inner dispatch would overwrite the route being walked.
    top->addEventListener("outer",
                          spy.listener("outer", 0, [&](auto) { leaf->dispatchEventWith("inner", true); }));
    top->addEventListener("inner", spy.listener("inner"));
    leaf->dispatchEventWith("outer", true);
    EXPECT_THAT(spy.tags(), ElementsAre("outer", "inner"));
}

TEST(Event, SubclassesCarryTheirData) {
    KeyboardEvent key(KeyboardEvent::KEY_UP, 65, 30);
    EXPECT_EQ(key.toString(), "[KeyboardEvent type=\"keyUp\" bubbles=false]");
    // The third constructor argument is carried as the data of the event.
    EXPECT_EQ(key.data().toUint32(), 30u);
    EXPECT_FALSE(key.bubbles());

    EnterFrameEvent frame(EnterFrameEvent::ENTER_FRAME, 0.016);
    EXPECT_DOUBLE_EQ(frame.passedTime(), 0.016);
    frame.setData(Value("soon"));
    // The passed time is read from the data, not from a field of its own. Data that is no number
    // gives 0.0 instead of NaN.
    EXPECT_EQ(frame.passedTime(), 0.0);

    ResizeEvent resize(ResizeEvent::RESIZE, 800, 600);
    EXPECT_EQ(resize.width(), 800);
    EXPECT_EQ(resize.height(), 600);
    // Width is also stored in the data, under x.
    EXPECT_EQ(resize.data().get("x").toNumber(), 800);

    EXPECT_EQ(Event("change", true).toString(), "[Event type=\"change\" bubbles=true]");
}

namespace {

// A container that adds a part of its own while it is being made.
class SelfBuilt : public scene::display::Sprite {
  public:
    // While the constructor runs, no shared pointer owns the object yet, so bubbling must reach it
    // without asking for one. The listener is added first because addChild dispatches the event
    // before it returns.
    SelfBuilt() {
        addEventListener(scene::events::Event::ADDED,
                         platform::lang::Function::fromLambda([this] { ++heard; }));
        addChild(std::make_shared<scene::display::Sprite>());
    }
    int heard = 0;
};

} // namespace

TEST(EventDispatcher, AContainerInItsConstructorHearsItsPartsBubblingUp) {
    auto built = std::make_shared<SelfBuilt>();
    // Exactly one call: the inner sprite's event bubbles up to the container, which has not itself
    // been added to anything.
    EXPECT_EQ(built->heard, 1);
    EXPECT_EQ(built->numChildren(), 1);
}
