/*
 * Checks touches and the events that carry them on a small display tree. A touch keeps its
 * position, its phase and the chain of ancestors captured when its target is set, so the tree must
 * be complete before that. A TouchEvent holds a list of touches for queries, while each touch
 * walks the event along its own chain. The event remembers which objects it has reached, so
 * several touches can dispatch the same event and each object hears it once. A second event starts
 * with a clean record.
 */
#include "scene/events/TouchEvent.h"
#include "scene/SceneTestObjects.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace scene_test;
using platform::lang::Function;
using scene::events::Touch;
using scene::events::TouchEvent;
using scene::events::TouchPhase;
using scene::events::TouchPtr;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

// stage > group(at 100, 50, scaled 2) > a, b; a at (0, 0), b at (20, 0), each 10 x 10.
struct Tree {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Group> group = Group::make("group");
    std::shared_ptr<Box> a = Box::make(10, 10, "a");
    std::shared_ptr<Box> b = Box::make(10, 10, "b");

    // Seen from the stage, a covers x 100 to 120 and y 50 to 70. For b the 20 is scaled as well:
    // it starts at 100 + 20 * 2 = 140.
    Tree() {
        group->setX(100);
        group->setY(50);
        group->setScaleX(2);
        group->setScaleY(2);
        b->setX(20);
        stage->addChild(group);
        group->addChild(a);
        group->addChild(b);
    }
};

// Setting the target captures its ancestors at once, so the object must already be in its place in
// the tree.
TouchPtr touchOn(int id, DisplayObject* target, std::string_view phase, double timestamp = 0) {
    auto touch = std::make_shared<Touch>(id);
    touch->setTarget(target);
    touch->setPhase(phase);
    touch->setTimestamp(timestamp);
    return touch;
}

// Moves the touches into a shared list that the event cannot change. Without bubbling, a touch
// delivers the event to its target alone.
std::shared_ptr<TouchEvent> eventOf(std::vector<TouchPtr> touches, bool bubbles = true) {
    return std::make_shared<TouchEvent>(TouchEvent::TOUCH,
                                        std::make_shared<const TouchEvent::TouchList>(std::move(touches)),
                                        false, false, bubbles);
}

} // namespace

TEST(Touch, PositionsKeepThePreviousOneAndConvertToAnySpace) {
    Tree tree;
    Touch touch(0);
    touch.setGlobalX(10);
    touch.setGlobalY(60);
    // The first value also becomes the previous one, otherwise a new touch would report a jump
    // from 0 to 10.
    EXPECT_EQ(touch.previousGlobalX(), 10);
    EXPECT_EQ(touch.getMovement(*tree.stage).x, 0);
    touch.setGlobalX(15);
    // Each assignment shifts the old value into the previous one, so the movement is 15 - 10 = 5.
    // The vertical position was set only once and contributes 0.
    EXPECT_EQ(touch.previousGlobalX(), 10);
    EXPECT_TRUE(touch.getMovement(*tree.stage).equals({5, 0}));

    // In the group's space the stage point (110, 60) is (5, 5), and a move of 5 is 2.5.
    touch.setGlobalX(110);
    touch.setGlobalY(60);
    platform::geom::Point result;
    // The point passed in is filled and returned, which spares an allocation.
    EXPECT_EQ(&touch.getLocation(*tree.group, result), &result);
    EXPECT_TRUE(result.equals({5, 5}));
    touch.setGlobalX(115);
    // The stage distance of 115 - 110 = 5 is halved by the group's scale of 2.
    EXPECT_TRUE(touch.getMovement(*tree.group).equals({2.5, 0}));
    // The previous stage point (110, 60) is (5, 5) in the group; b sits at x = 20 there, so 5 - 20
    // = -15.
    EXPECT_TRUE(touch.getPreviousLocation(*tree.b).equals({-15, 5}));
    EXPECT_EQ(touch.toString(), "Touch 0: globalX=115, globalY=60, phase=hover");
}

TEST(Touch, BubbleChainIsFixedWhenTheTargetIsSet) {
    Tree tree;
    Touch touch(1);
    touch.setTarget(tree.a.get());
    EXPECT_TRUE(touch.isTouching(tree.a.get()));
    EXPECT_TRUE(touch.isTouching(tree.group.get()));
    EXPECT_TRUE(touch.isTouching(tree.stage.get()));
    EXPECT_FALSE(touch.isTouching(tree.b.get()));

    // Moved elsewhere: setting the same target keeps the old chain.
    auto other = Group::make("other");
    // Moves the target to another parent behind the touch's back. The chain is a snapshot and does
    // not follow.
    tree.stage->addChild(other);
    other->addChild(tree.a);
    touch.setTarget(tree.a.get());
    EXPECT_TRUE(touch.isTouching(tree.group.get()));
    EXPECT_FALSE(touch.isTouching(other.get()));
    // Only a change of target captures a chain, so going to b and back makes the touch see the new
    // parent.
    touch.setTarget(tree.b.get());
    touch.setTarget(tree.a.get());
    EXPECT_TRUE(touch.isTouching(other.get()));
    EXPECT_FALSE(touch.isTouching(tree.group.get()));

    touch.setTarget(nullptr);
    EXPECT_TRUE(touch.bubbleChain().empty());
    EXPECT_FALSE(touch.isTouching(tree.stage.get()));
}

TEST(Touch, CloneIsIndependent) {
    Tree tree;
    Touch touch(3);
    // Set twice so that previous and current value differ, 1 and 2, and the copy can be checked
    // for both.
    touch.setGlobalX(1);
    touch.setGlobalX(2);
    touch.setTapCount(2);
    touch.setPressure(0.5);
    touch.setTarget(tree.a.get());
    TouchPtr copy = touch.clone();
    // Changed after the copy was made: the copy must keep its phase, target and chain.
    touch.setPhase(TouchPhase::ENDED);
    touch.setTarget(tree.b.get());
    EXPECT_EQ(copy->id(), 3);
    EXPECT_EQ(copy->previousGlobalX(), 1);
    EXPECT_EQ(copy->globalX(), 2);
    EXPECT_EQ(copy->tapCount(), 2);
    EXPECT_EQ(copy->pressure(), 0.5);
    EXPECT_EQ(copy->phase(), "hover");
    EXPECT_EQ(copy->target(), tree.a);
    // The chain counts the target itself: a, group and stage.
    EXPECT_EQ(copy->bubbleChain().size(), 3u);
}

TEST(Touch, HoldsItsTargetWeakly) {
    Tree tree;
    Touch touch(1);
    touch.setTarget(tree.a.get());
    std::weak_ptr<Box> watch = tree.a;
    // The group holds a strong reference of its own, so the box must leave its parent before the
    // test's pointer is the last one.
    tree.a->removeFromParent();
    tree.a.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(touch.target(), nullptr);
    // The former ancestors still know the touch.
    EXPECT_TRUE(touch.isTouching(tree.group.get()));
    // The dead target drops out of the chain of three; group and stage remain.
    EXPECT_EQ(touch.bubbleChain().size(), 2u);
}

TEST(TouchEvent, QueriesFilterByTargetPhaseAndId) {
    Tree tree;
    auto onA = touchOn(2, tree.a.get(), TouchPhase::MOVED, 1.5);
    auto onB = touchOn(3, tree.b.get(), TouchPhase::BEGAN, 2.5);
    auto ended = touchOn(4, tree.b.get(), TouchPhase::ENDED, 0.5);
    auto event = eventOf({onA, onB, ended});

    // The event takes the latest time among its touches, here 2.5 out of 1.5, 2.5 and 0.5,
    // whatever their order. Without touches it is -1.
    EXPECT_EQ(event->timestamp(), 2.5);
    EXPECT_EQ(eventOf({})->timestamp(), -1);
    // Several touches lie below the group; the first one in list order is returned. An ancestor
    // matches as well as the target itself.
    EXPECT_EQ(event->getTouch(tree.group.get()), onA);
    EXPECT_EQ(event->getTouch(tree.group.get(), std::nullopt, 3), onB);
    // The filters apply together: touch 3 exists but is not on a.
    EXPECT_EQ(event->getTouch(tree.a.get(), std::nullopt, 3), nullptr);
    EXPECT_EQ(event->getTouch(tree.a.get(), TouchPhase::BEGAN), nullptr);
    EXPECT_EQ(event->getTouch(tree.group.get(), TouchPhase::BEGAN), onB);

    // Starts with an entry to show that matches are appended and the list is not cleared first.
    TouchEvent::TouchList list{ended};
    event->getTouches(tree.b.get(), std::nullopt, list);
    EXPECT_THAT(list, ElementsAre(ended, onB, ended));
    EXPECT_THAT(event->getTouches(tree.stage.get(), TouchPhase::MOVED), ElementsAre(onA));
    EXPECT_EQ(event->touches().size(), 3u);

    EXPECT_TRUE(event->interactsWith(tree.b.get()));
    // A touch that has ended no longer counts as interaction. Above, b passes thanks to the other
    // touch that has just begun; a hovering touch, below, counts too.
    EXPECT_FALSE(eventOf({ended})->interactsWith(tree.b.get()));
    EXPECT_TRUE(eventOf({touchOn(0, tree.a.get(), TouchPhase::HOVER)})->interactsWith(tree.group.get()));
    EXPECT_FALSE(event->interactsWith(nullptr));
}

TEST(TouchEvent, ChainsOfOnePassReachEachObjectOnce) {
    Tree tree;
    ListenerSpy spy;
    std::vector<std::string> targets;
    auto listen = [&](DisplayObject& object) {
        object.addEventListener(
            TouchEvent::TOUCH, Function::fromLambda([&, name = object.name()](std::shared_ptr<TouchEvent> e) {
                recordTag(spy, name.empty() ? "stage" : name);
                targets.push_back(static_cast<DisplayObject*>(e->targetPointer())->name());
            }));
    };
    listen(*tree.a);
    listen(*tree.b);
    listen(*tree.group);
    listen(*tree.stage);
    auto onA = touchOn(1, tree.a.get(), TouchPhase::BEGAN);
    auto onB = touchOn(2, tree.b.get(), TouchPhase::BEGAN);
    auto event = eventOf({onA, onB});
    onA->dispatchEvent(*event);
    onB->dispatchEvent(*event);
    // The second touch's chain is b, group, stage, but the last two have already heard this event,
    // so b alone is added.
    EXPECT_THAT(spy.tags(), ElementsAre("a", "group", "stage", "b"));
    // The target during a walk is the chain's first object; afterwards it is restored.
    EXPECT_THAT(targets, ElementsAre("a", "a", "a", "b"));
    EXPECT_EQ(event->targetPointer(), nullptr);

    spy.clear();
    // A new event has no record of visited objects, so a and b are called again; without bubbling
    // the group and stage are not.
    auto flat = eventOf({onA, onB}, false);
    onA->dispatchEvent(*flat);
    onB->dispatchEvent(*flat);
    EXPECT_THAT(spy.tags(), ElementsAre("a", "b"));

    // A touch without target dispatches nothing.
    spy.clear();
    touchOn(5, nullptr, TouchPhase::BEGAN)->dispatchEvent(*eventOf({}));
    EXPECT_TRUE(spy.tags().empty());
}

TEST(TouchEvent, AStopEndsEachLaterChainAtItsFirstNewObject) {
    Tree tree;
    ListenerSpy spy;
    // The stop keeps the event from group and stage. The flag stays on the event, so the second
    // touch still reaches b, its first new object, and then ends as well.
    tree.a->addEventListener(TouchEvent::TOUCH, spy.listener("a", 1, [](auto args) {
        args[0].template asNative<TouchEvent>()->stopPropagation();
    }));
    tree.b->addEventListener(TouchEvent::TOUCH, spy.listener("b"));
    tree.group->addEventListener(TouchEvent::TOUCH, spy.listener("group"));
    // The list of the event may be empty: the walk follows the chain of the touch that dispatches,
    // not the touches in the event.
    auto event = eventOf({});
    touchOn(1, tree.a.get(), TouchPhase::BEGAN)->dispatchEvent(*event);
    touchOn(2, tree.b.get(), TouchPhase::BEGAN)->dispatchEvent(*event);
    EXPECT_THAT(spy.tags(), ElementsAre("a", "b"));
}
