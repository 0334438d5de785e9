/*
 * Checks how a stage behaves as the root of its display tree: it is its own hit target inside its
 * rectangle, refuses the calls that would move, size, turn or filter it, and sends enterFrame to a
 * registration list while addedToStage goes down the tree. Every test makes a fresh 200 x 100
 * stage, so nothing carries over from one to the next. The event tests have their listeners log
 * tags into one spy, and the order and repetition of those tags is what they compare.
 */
#include "scene/SceneTestObjects.h"
#include "scene/events/EnterFrameEvent.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace scene_test;
using platform::lang::Function;
using scene::events::EnterFrameEvent;
using test::ListenerSpy;
using testing::ElementsAre;

TEST(Stage, HitTestCoversTheClosedStageRectangle) {
    auto stage = std::make_shared<Stage>(200, 100);
    EXPECT_EQ(stage->hitTest({200, 100}), stage.get());
    EXPECT_EQ(stage->hitTest({0, 0}), stage.get());
    EXPECT_EQ(stage->hitTest({-0.5, 10}), nullptr);
    EXPECT_EQ(stage->hitTest({10, 100.5}), nullptr);

    auto box = Box::make(10, 10);
    box->setX(50);
    stage->addChild(box);
    EXPECT_EQ(stage->hitTest({55, 5}, true), box.get());
    stage->setTouchable(false);
    // With the flag set, an untouchable stage hides its touchable box as well; with it clear,
    // touchability is ignored and the box is found again.
    EXPECT_EQ(stage->hitTest({55, 5}, true), nullptr);
    EXPECT_EQ(stage->hitTest({55, 5}, false), box.get());
}

TEST(Stage, TransformSettersAreRefusedWithTheirTexts) {
    auto stage = std::make_shared<Stage>(200, 100);
    using Setter = void (Stage::*)(double);
    const struct {
        Setter setter;
        const char* message;
    } cases[] = {
        {&Stage::setWidth, "Cannot set width of stage"},
        {&Stage::setHeight, "Cannot set height of stage"},
        {&Stage::setX, "Cannot set x-coordinate of stage"},
        {&Stage::setY, "Cannot set y-coordinate of stage"},
        {&Stage::setScaleX, "Cannot scale stage"},
        {&Stage::setScaleY, "Cannot scale stage"},
        {&Stage::setRotation, "Cannot rotate stage"},
        {&Stage::setSkewX, "Cannot skew stage"},
        {&Stage::setSkewY, "Cannot skew stage"},
    };
    // 2.0 differs from the defaults of 0 for positions and 1 for scales, so a setter that threw
    // but still wrote its value would show in the identity check below.
    for (auto& c : cases)
        EXPECT_EQ(errorText([&] { (stage.get()->*c.setter)(2.0); }),
                  std::string("IllegalOperationError: ") + c.message);
    EXPECT_EQ(errorText([&] { stage->setFilter(std::make_shared<RecordingFilter>()); }),
              "IllegalOperationError: Cannot add filter to stage. Add it to 'root' instead!");
    EXPECT_TRUE(stage->transformationMatrix().equals(platform::geom::Matrix()));
    EXPECT_EQ(stage->filter(), nullptr);

    stage->setPivotX(3);
    stage->setAlpha(0.5);
    EXPECT_EQ(stage->pivotX(), 3);
    EXPECT_EQ(stage->alpha(), 0.5);
}

TEST(Stage, EnterFrameReachesExactlyTheRegisteredObjects) {
    auto stage = std::make_shared<Stage>(200, 100);
    ListenerSpy spy;
    std::vector<const void*> events;
    auto a = Box::make(1, 1, "a");
    auto b = Box::make(1, 1, "b");
    a->addEventListener("enterFrame", Function::fromLambda([&](std::shared_ptr<EnterFrameEvent> e) {
                            recordTag(spy, "a");
                            events.push_back(e.get());
                            EXPECT_DOUBLE_EQ(e->passedTime(), 0.016);
                            // Each frame takes out one of b's two registrations: the first frame
                            // still hears b twice, the second once, and after it only a is left in
                            // the list.
                            stage->removeEnterFrameListener(b.get()); // b still hears this frame
                        }));
    b->addEventListener("enterFrame", spy.listener("b"));
    // Registered directly: neither is on the stage, the tree is not consulted.
    stage->addEnterFrameListener(a.get());
    stage->addEnterFrameListener(b.get());
    stage->addEnterFrameListener(b.get());
    stage->advanceTime(0.016);
    EXPECT_THAT(spy.tags(), ElementsAre("a", "b", "b"));

    spy.clear();
    stage->advanceTime(0.016);
    EXPECT_THAT(spy.tags(), ElementsAre("a", "b")); // one removal per frame so far
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], events[1]); // the same event object every frame

    // A registered object that dies without unregistering is skipped.
    spy.clear();
    // By now both of b's entries are gone, so this swap leaves b as the only entry when it dies.
    stage->removeEnterFrameListener(a.get());
    stage->addEnterFrameListener(b.get());
    b.reset();
    EXPECT_NO_THROW(stage->advanceTime(0.016));
    EXPECT_TRUE(spy.tags().empty());
}

TEST(Stage, OtherBroadcastsWalkTheTree) {
    auto stage = std::make_shared<Stage>(200, 100);
    ListenerSpy spy;
    auto g = Group::make("g");
    auto box = Box::make(1, 1, "box");
    g->addChild(box);
    box->addEventListener("addedToStage", spy.listener("box"));
    g->addEventListener("addedToStage", spy.listener("g"));
    stage->addChild(g);
    // The parent hears before its child, although the child's listener was added first.
    EXPECT_THAT(spy.tags(), ElementsAre("g", "box"));
}
