/*
 * Feeds raw touches into a touch processor over a small display tree and compares the events that
 * come out with expected text. A test queues input with enqueue(), and advanceTime() turns the
 * queue into one or more passes of events. The listeners installed by watch() append a line per
 * event to a shared log and remember the last event, which lastTouch() then searches. Tests that
 * need a second phase clear the log first, so an expected list covers just the input queued since
 * then.
 */
#include "scene/events/TouchProcessor.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/ui/Mouse.h"
#include "scene/DriverTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/display/Image.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchMarker.h"
#include "scene/events/TouchPhase.h"
#include "scene/textures/Texture.h"
#include "support/AllocationCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace scene_test;
using platform::lang::Function;
using scene::events::KeyboardEvent;
using scene::events::TouchEvent;
using scene::events::TouchPhase;
using scene::events::TouchProcessor;
using scene::events::TouchPtr;
using testing::ElementsAre;

namespace {

// Stage 1024 x 768 > group > a (0, 0, 100 x 100), b (200, 0, 100 x 100).
class TouchProcessorTest : public testing::Test {
  protected:
    // Moving b to x = 200 leaves a gap between the boxes, so (10, 10) lands on a, (210, 10) on b,
    // and a point such as (500, 500) on the bare stage. The tests below depend on these positions.
    void SetUp() override {
        b->setX(200);
        stage->addChild(group);
        group->addChild(a);
        group->addChild(b);
        processor = std::make_shared<TouchProcessor>(stage);
    }

    // "id:phase" of every touch of the event, in order.
    static std::string describe(const TouchEvent& event) {
        std::string text;
        for (const auto& touch : event.touches())
            text += (text.empty() ? "" : " ") + std::to_string(touch->id()) + ":" + touch->phase();
        return text;
    }

    // Each event reaching `object` as "name: touches", plus what the hook adds.
    void watch(DisplayObject& object, std::function<std::string(const TouchEvent&)> hook = nullptr) {
        // The listener keeps a plain reference to the object and to the fixture, so both must
        // outlive the registration. An event that bubbles through several watched objects adds a
        // line for each, which makes the log show the order of delivery as well as the content.
        object.addEventListener(TouchEvent::TOUCH,
                                Function::fromLambda([this, &object, hook](std::shared_ptr<TouchEvent> e) {
                                    // The stage has no name in these tests, so an empty name is
                                    // logged as "stage". Another unnamed object would be logged
                                    // under the same word.
                                    std::string name = object.name().empty() ? "stage" : object.name();
                                    log.push_back(name + ": " + describe(*e) + (hook ? hook(*e) : ""));
                                    lastEvent = e;
                                }));
    }

    // The touch of `id` in the last event that reached a watched object.
    TouchPtr lastTouch(int id) const {
        // Needs an event to have reached a watched object already, because lastEvent is null until
        // then. An id that the event does not carry gives null.
        for (const auto& touch : lastEvent->touches())
            if (touch->id() == id) return touch;
        return nullptr;
    }

    void key(std::string_view type, uint32_t keyCode) {
        // Keys go to whatever the stage field holds at the moment, so a test that works on another
        // stage must assign it to this field before calling key().
        stage->dispatchEvent(std::make_shared<KeyboardEvent>(type, 0, keyCode));
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    std::shared_ptr<Group> group = Group::make("group");
    std::shared_ptr<Box> a = Box::make(100, 100, "a");
    std::shared_ptr<Box> b = Box::make(100, 100, "b");
    std::shared_ptr<TouchProcessor> processor;
    std::vector<std::string> log;
    std::shared_ptr<TouchEvent> lastEvent;
};

TEST_F(TouchProcessorTest, EachPassChangesATouchIdOnce) {
    watch(*stage);
    // The third entry repeats id 1, so it cannot share a pass with the first. One advanceTime()
    // therefore sends two events: both touches begin, then touch 1 moves while touch 2, without
    // new input, turns stationary.
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(2, TouchPhase::BEGAN, 210, 10);
    processor->enqueue(1, TouchPhase::MOVED, 20, 10);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("stage: 1:began 2:began", "stage: 1:moved 2:stationary"));

    log.clear();
    // Two moves of the same id are not merged into the later one: each gets its own pass, and the
    // idle touch 1 is reported as stationary in both.
    processor->enqueue(2, TouchPhase::MOVED, 220, 10);
    processor->enqueue(2, TouchPhase::MOVED, 230, 10);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("stage: 1:stationary 2:moved", "stage: 1:stationary 2:moved"));

    // A touch that began keeps that phase through frames without input.
    log.clear();
    processor->enqueue(3, TouchPhase::BEGAN, 500, 500);
    processor->advanceTime(0.016);
    TouchPtr third = lastTouch(3);
    // With an empty queue this call sends no event, as the two-line log further down confirms, and
    // it leaves the phase alone. Touch 3 becomes stationary in the next pass, which input for
    // touch 1 sets off.
    processor->advanceTime(0.016);
    EXPECT_EQ(third->phase(), "began");
    processor->enqueue(1, TouchPhase::MOVED, 30, 10);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("stage: 1:stationary 2:stationary 3:began",
                                 "stage: 1:moved 2:stationary 3:stationary"));
    EXPECT_EQ(processor->numCurrentTouches(), 3);
}

TEST_F(TouchProcessorTest, EndedTouchesLeaveAfterTheirPass) {
    watch(*a);
    // Press and release wait in the queue together and take two passes. The touch is still listed
    // in the event that reports its end, and is dropped from the current touches after that.
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(1, TouchPhase::ENDED, 10, 10);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("a: 1:began", "a: 1:ended"));
    EXPECT_EQ(processor->numCurrentTouches(), 0);
    // Holding the old touch keeps its memory in use, so the comparison below cannot be fooled by a
    // new touch placed at the same address. The new timestamp is the sum of the two steps so far,
    // 0.016 + 0.016 = 0.032.
    TouchPtr first = lastTouch(1);
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->advanceTime(0.016);
    EXPECT_NE(lastTouch(1), first);
    EXPECT_EQ(lastTouch(1)->timestamp(), 0.032);
}

TEST_F(TouchProcessorTest, TapsCountWithinTheDistanceAndTimeLimits) {
    // The smallest double above 0.3, which shows that the time limit is inclusive and has no
    // tolerance. For the distance, the diagonal case gives sqrt(15 * 15 + 20 * 20) = 25, so the
    // limit is a circle and not a box.
    const double pastLimit = std::nextafter(0.3, 1.0);
    const struct {
        double dx, dy, wait;
        int tapCount;
    } cases[] = {
        {25, 0, 0.3, 2},      // exactly at both limits
        {15, 20, 0, 2},       // 25 units away diagonally
        {25.01, 0, 0, 1},     // too far
        {0, 0, pastLimit, 1}, // too late
    };
    for (const auto& c : cases) {
        // A new processor has no memory of earlier presses, so a case cannot add to the tap count
        // of the one before it.
        auto fresh = std::make_shared<TouchProcessor>(stage);
        fresh->enqueue(1, TouchPhase::BEGAN, 300, 300);
        fresh->enqueue(1, TouchPhase::ENDED, 300, 300);
        fresh->advanceTime(0);
        fresh->enqueue(1, TouchPhase::BEGAN, 300 + c.dx, 300 + c.dy);
        // Listening starts after the first tap has been handled, so the log receives just the
        // second press. That tap was processed with a step of 0, which makes c.wait the whole time
        // between the presses. The listener is removed again afterwards, or later cases would log
        // each event several times.
        watch(*stage,
              [](const TouchEvent& e) { return " taps=" + std::to_string(e.touches()[0]->tapCount()); });
        fresh->advanceTime(c.wait);
        stage->removeEventListeners(TouchEvent::TOUCH);
        EXPECT_EQ(log.back(), "stage: 1:began taps=" + std::to_string(c.tapCount)) << c.dx << " " << c.wait;
    }

    // Each press continues from the one before it.
    log.clear();
    watch(*stage, [](const TouchEvent& e) { return " taps=" + std::to_string(e.touches()[0]->tapCount()); });
    // The third press is 40 units from the first but 20 from the second, inside the limit of 25,
    // and still counts as 3. Measuring from the first press would break the chain here.
    for (double x : {300.0, 320.0, 340.0}) {
        processor->enqueue(1, TouchPhase::BEGAN, x, 300);
        processor->enqueue(1, TouchPhase::ENDED, x, 300);
        processor->advanceTime(0.1);
    }
    EXPECT_THAT(log, ElementsAre("stage: 1:began taps=1", "stage: 1:ended taps=1", "stage: 1:began taps=2",
                                 "stage: 1:ended taps=2", "stage: 1:began taps=3", "stage: 1:ended taps=3"));
}

TEST_F(TouchProcessorTest, APressKeepsItsTargetWhileMovingOffIt) {
    watch(*a);
    watch(*b);
    // The target is chosen when the press begins. The move to (210, 10) and the release at (250,
    // 10) are both over b, yet b's listener stays silent and a hears the whole gesture.
    processor->enqueue(4, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(4, TouchPhase::MOVED, 210, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(lastTouch(4)->target(), a);
    processor->enqueue(4, TouchPhase::ENDED, 250, 10);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("a: 4:began", "a: 4:moved", "a: 4:ended"));
}

TEST_F(TouchProcessorTest, AHoveringPointerTellsTheObjectItLeft) {
    auto hovering = [this](const DisplayObject& object) {
        // The lookup succeeds when the touch's target is the object itself or lies inside it. That
        // is why the group still reports "over" after the pointer has gone from a to b, while a
        // reports "left".
        return [&object](const TouchEvent& e) {
            return e.getTouch(&object, TouchPhase::HOVER) ? " (over)" : " (left)";
        };
    };
    watch(*a, hovering(*a));
    watch(*b, hovering(*b));
    watch(*group, hovering(*group));
    watch(*stage);
    processor->enqueue(0, TouchPhase::HOVER, 10, 10);
    processor->advanceTime(0.016);
    processor->enqueue(0, TouchPhase::HOVER, 210, 10);
    processor->advanceTime(0.016);
    // In the second pass the old target's chain is served first: a, group, stage. The new target's
    // chain would be b, group, stage, but the last two have already heard this event, so b is all
    // that remains.
    EXPECT_THAT(log, ElementsAre("a: 0:hover (over)", "group: 0:hover (over)", "stage: 0:hover",
                                 // The common ancestors hear the second pass once.
                                 "a: 0:hover (left)", "group: 0:hover (over)", "stage: 0:hover",
                                 "b: 0:hover (over)"));
}

TEST_F(TouchProcessorTest, TheMouseLeavesByTheNearestStageEdge) {
    // The exit point lies one unit outside the nearest edge: x = 1020 is 4 from the right edge at
    // 1024 and leaves at 1025, and y = 760 is 8 from the bottom at 768 and leaves at 769. In the
    // two corner cases the distances tie and the horizontal edge distance wins, so x changes and y
    // stays.
    const struct {
        double x, y, exitX, exitY;
    } cases[] = {
        {1020, 100, 1025, 100}, {0, 0, -1, 0},          {500, 760, 500, 769},
        {500, 3, 500, -1},      {1024, 768, 1025, 768},
    };
    watch(*stage);
    for (const auto& c : cases) {
        processor->enqueue(0, TouchPhase::HOVER, c.x, c.y);
        processor->advanceTime(0.016);
        processor->enqueueMouseLeftStage();
        processor->advanceTime(0.016);
        TouchPtr mouse = lastTouch(0);
        EXPECT_EQ(mouse->globalX(), c.exitX) << c.x << "," << c.y;
        EXPECT_EQ(mouse->globalY(), c.exitY) << c.x << "," << c.y;
        // A point outside the stage hits nothing, so the touch has no target. The stage still
        // hears the event because it belonged to the chain under the pointer before.
        EXPECT_EQ(mouse->target(), nullptr);
        EXPECT_EQ(mouse->pressure(), 1.0);
    }
    // The object under the pointer hears it leave; the touch stays current.
    log.clear();
    watch(*a);
    processor->enqueue(0, TouchPhase::HOVER, 50, 50);
    processor->advanceTime(0.016);
    processor->enqueueMouseLeftStage();
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("a: 0:hover", "stage: 0:hover", "a: 0:hover", "stage: 0:hover"));
    EXPECT_EQ(lastEvent->getTouch(a.get()), nullptr);
    EXPECT_EQ(processor->numCurrentTouches(), 1);

    // Only a hovering mouse leaves.
    log.clear();
    // A pressed mouse may be dragged outside and come back, so leaving the stage queues nothing
    // for it. The two log lines are the press itself, heard by a and then by the stage.
    processor->enqueue(0, TouchPhase::BEGAN, 50, 50);
    processor->advanceTime(0.016);
    processor->enqueueMouseLeftStage();
    processor->advanceTime(0.016);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchProcessorTest, SimulatedMultitouchMirrorsTheMouseWhileControlIsHeld) {
    // The marker's picture is a texture: it needs a current context.
    platform::display3d::ManualStage3DHost host;
    auto driver = driverOn(host, std::make_shared<platform::display3d::Stage3D>(host), 800, 600);
    auto small = std::make_shared<Stage>(800, 600);
    auto simulated = std::make_shared<TouchProcessor>(small);
    // Switching the mode on adds the marker to the stage at once, but hidden. It shows while
    // control is held, and switching the mode off at the end takes it from the stage again.
    simulated->setSimulateMultitouch(true);
    ASSERT_EQ(small->numChildren(), 1);
    auto marker = std::dynamic_pointer_cast<scene::events::TouchMarker>(small->getChildAt(0));
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->visible());
    // Two untouchable images of one 32-pixel ring, centred on their positions.
    ASSERT_EQ(marker->numChildren(), 2);
    auto real = std::dynamic_pointer_cast<scene::display::Image>(marker->getChildAt(0));
    auto mock = std::dynamic_pointer_cast<scene::display::Image>(marker->getChildAt(1));
    ASSERT_TRUE(real && mock);
    EXPECT_EQ(real->texture(), mock->texture());
    EXPECT_EQ(real->texture()->width(), 32);
    EXPECT_EQ(real->pivotX(), 16);
    EXPECT_EQ(mock->pivotY(), 16);
    EXPECT_FALSE(real->touchable());
    // key() and the name shown in the log work through this field, so the smaller stage has to
    // take the place of the fixture's own before any key is sent.
    stage = small;
    watch(*small, [](const TouchEvent& e) {
        std::string at;
        for (const auto& t : e.touches())
            at += " " + std::to_string(t->id()) + "@" + platform::lang::Value(t->globalX()).toString() + "," +
                  platform::lang::Value(t->globalY()).toString();
        return at;
    });

    simulated->enqueue(0, TouchPhase::HOVER, 100, 100);
    simulated->advanceTime(0.016);
    // The mirror centre starts in the middle of the 800 x 600 stage, at (400, 300), so a pointer
    // at (100, 100) is mirrored to (700, 500). The key press is enough to produce the second touch
    // at the next advanceTime(), without any new mouse input.
    key(KeyboardEvent::KEY_DOWN, 17);
    EXPECT_TRUE(marker->visible());
    simulated->advanceTime(0.016);
    simulated->enqueue(0, TouchPhase::BEGAN, 100, 100);
    simulated->advanceTime(0.016);
    EXPECT_EQ(lastTouch(1)->pressure(), 1.0);
    // While shift is down, the pointer's step of (50, 20) moves the centre from (400, 300) to
    // (450, 320). The mirror is then at 2 * 450 - 150 = 750 and 2 * 320 - 120 = 520, so the two
    // touches keep their distance and move in parallel.
    key(KeyboardEvent::KEY_DOWN, 16);
    simulated->enqueue(0, TouchPhase::MOVED, 150, 120);
    simulated->advanceTime(0.016);
    key(KeyboardEvent::KEY_UP, 16);
    key(KeyboardEvent::KEY_UP, 17);
    EXPECT_FALSE(marker->visible());
    simulated->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("stage: 0:hover 0@100,100",
                                 // Control went down over a hovering mouse: the mirror hovers.
                                 "stage: 0:hover 1:hover 0@100,100 1@700,500",
                                 "stage: 0:began 1:began 0@100,100 1@700,500",
                                 // With shift the centre follows the pointer.
                                 "stage: 0:moved 1:moved 0@150,120 1@750,520",
                                 // Releasing control ends the simulated touch where it was.
                                 "stage: 0:stationary 1:ended 0@150,120 1@750,520"));
    EXPECT_EQ(simulated->numCurrentTouches(), 1);

    simulated->setSimulateMultitouch(false);
    EXPECT_EQ(small->numChildren(), 0);
    EXPECT_FALSE(simulated->simulateMultitouch());
}

TEST_F(TouchProcessorTest, DeactivationEndsEveryTouchAndDropsTheQueue) {
    watch(*stage);
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(2, TouchPhase::BEGAN, 210, 10, 0.5, 3, 4);
    processor->enqueue(0, TouchPhase::HOVER, 500, 500);
    processor->advanceTime(0.016);
    EXPECT_EQ(lastTouch(2)->pressure(), 0.5);
    EXPECT_EQ(lastTouch(2)->width(), 3);
    EXPECT_EQ(lastTouch(2)->height(), 4);
    // This move is still waiting when the application is deactivated. It must be discarded: the
    // log stays at one line after the next advanceTime().
    processor->enqueue(1, TouchPhase::MOVED, 20, 10);

    log.clear();
    // The events go out during this dispatch, without waiting for advanceTime(). Pressed touches
    // end, while the hovering one keeps its phase but is removed as well, which brings the count
    // to 0.
    platform::desktop::NativeApplication::nativeApplication()->dispatchEvent(
        std::make_shared<platform::events::Event>(platform::events::Event::DEACTIVATE));
    EXPECT_THAT(log, ElementsAre("stage: 1:ended 2:ended 0:hover"));
    EXPECT_EQ(processor->numCurrentTouches(), 0);
    processor->advanceTime(0.016);
    EXPECT_EQ(log.size(), 1u);

    // A disposed processor no longer hears of deactivation.
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->advanceTime(0.016);
    processor->dispose();
    platform::desktop::NativeApplication::nativeApplication()->dispatchEvent(
        std::make_shared<platform::events::Event>(platform::events::Event::DEACTIVATE));
    EXPECT_EQ(processor->numCurrentTouches(), 1);
    // The application is active again for the tests that follow in this program.
    platform::desktop::NativeApplication::nativeApplication()->dispatchEvent(
        std::make_shared<platform::events::Event>(platform::events::Event::ACTIVATE));
}

TEST_F(TouchProcessorTest, ATargetDestroyedMidGestureHearsNothingMore) {
    test::ListenerSpy spy;
    a->addEventListener(TouchEvent::TOUCH, spy.listener("a"));
    watch(*group, [this](const TouchEvent& e) { return e.getTouch(group.get()) ? " (found)" : ""; });
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->advanceTime(0.016);
    std::weak_ptr<Box> watchA = a;
    a->removeFromParent();
    a.reset();
    // Expiry proves that neither the processor nor the remembered event owns the target. The
    // gesture nevertheless goes on: the group, an ancestor from the time of the press, hears the
    // move and the end and can still find the touch.
    ASSERT_TRUE(watchA.expired());
    processor->enqueue(1, TouchPhase::MOVED, 20, 10);
    processor->enqueue(1, TouchPhase::ENDED, 20, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(spy.count("a"), 1u);
    EXPECT_THAT(log,
                ElementsAre("group: 1:began (found)", "group: 1:moved (found)", "group: 1:ended (found)"));
}

TEST_F(TouchProcessorTest, TheHandCursorFollowsTheTouchesOnAnObject) {
    a->setUseHandCursor(true);
    processor->enqueue(0, TouchPhase::HOVER, 10, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(platform::ui::Mouse::cursor(), "button");
    // Hovering over b, which has no hand cursor, must restore the normal one. The cursor is read
    // through a static call and is not part of the fixture, so a value left behind could reach
    // other tests.
    processor->enqueue(0, TouchPhase::HOVER, 210, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(platform::ui::Mouse::cursor(), "auto");
}

TEST_F(TouchProcessorTest, WarmPassesAllocateNothing) {
    int heard = 0;
    a->addEventListener(TouchEvent::TOUCH, Function::fromLambda([&](std::shared_ptr<TouchEvent> e) {
                            if (e->getTouch(a.get()) && e->interactsWith(a.get())) ++heard;
                        }));
    // One round crosses between the two boxes on each hover, then presses, moves and releases a
    // second touch on a. This covers target changes as well as the creation and removal of a
    // touch.
    auto frames = [&] {
        for (int i = 0; i < 4; ++i) {
            processor->enqueue(0, TouchPhase::HOVER, 10.0 + i, 10);
            processor->advanceTime(0.016);
            processor->enqueue(0, TouchPhase::HOVER, 210.0 + i, 10);
            processor->advanceTime(0.016);
        }
        processor->enqueue(3, TouchPhase::BEGAN, 20, 20);
        processor->advanceTime(0.016);
        processor->enqueue(3, TouchPhase::MOVED, 30, 20);
        processor->advanceTime(0.016);
        processor->enqueue(3, TouchPhase::ENDED, 30, 20);
        processor->advanceTime(0.4);
    };
    // The first round may allocate while buffers grow to their working size. The second repeats
    // the same input and must manage with what is there. Checking heard afterwards rules out a
    // pass in which no event arrived at all.
    frames();
    const uint64_t before = testsupport::AllocationCounter::count();
    frames();
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
    EXPECT_GT(heard, 0);
}

} // namespace
