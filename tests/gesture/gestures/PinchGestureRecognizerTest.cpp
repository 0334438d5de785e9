/*
 * Drives two fingers over a target as large as the stage and checks the scale and centre movement
 * reported by a pinch. Two tests derive the second finger from the mouse; the last queues both
 * touches by hand. As the target sits unscaled at the origin, local and stage coordinates are
 * equal.
 */
#include "gesture/gestures/PinchGestureRecognizer.h"

#include "gesture/GestureTestKit.h"
#include "scene/DriverTestKit.h"

#include <gmock/gmock.h>

using namespace gesturetest;
using testing::ElementsAre;

namespace {

// The target covers the whole stage; two fingers come from the processor's
// simulated multitouch, the mouse mirrored through the stage centre (512, 384).
class PinchTest : public GestureTest {
  protected:
    void SetUp() override {
        // The base fixture has already added its small quad. The member is replaced as well, so
        // attach() and the base destructor's removeAll() work on the new one.
        target->removeFromParent();
        target = std::make_shared<scene::display::Quad>(1024, 768);
        stage->addChild(target);
        auto pinch = Gesture::create("pinch");
        pinch->onChanged(spy.listener("changed", 1, [this](std::span<const Value> args) {
            auto event = args[0].asNative<VornGestureEvent>();
            std::ostringstream line;
            line << "dx " << event->dx << " dy " << event->dy << " scale " << event->dScale;
            log.push_back(line.str());
            last = event;
        }));
        pinch->onEnded(cb("ended"));
        auto vars = GestureVars::create();
        vars->onPinch(pinch);
        attach(vars);
        // The simulated fingers' marker is a texture: it needs a current context.
        driver = scene_test::driverOn(host, std::make_shared<platform::display3d::Stage3D>(host), 1024, 768);
        processor->setSimulateMultitouch(true);
    }

    // Declared before the driver so that it is destroyed after it.
    platform::display3d::ManualStage3DHost host;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

} // namespace

TEST_F(PinchTest, TheScaleIsTheRatioToThePreviousUpdate) {
    holdControl(true);
    press(462, 384); // the mirror at 562: 100 apart
    move(437, 384);  // 150 apart
    move(452, 384);  // 120 apart
    // The first two lines come before either move. Then 150 / 100 = 1.5 and 120 / 150 = 0.8;
    // measured from the start, the last would be 1.2.
    EXPECT_THAT(log, ElementsAre("dx 0 dy 0 scale 1", "dx 0 dy 0 scale 1", "dx 0 dy 0 scale 1.5",
                                 "dx 0 dy 0 scale 0.8"));
    ASSERT_TRUE(last->localLocation);
    EXPECT_EQ(last->localLocation->x, 512);
    EXPECT_EQ(last->localLocation->y, 384);
    holdControl(false); // the mirror lifts
    // Letting go of the key needs a further pass of the processor before the lifted touch reaches
    // the recogniser.
    processor->advanceTime(0.016);
    EXPECT_EQ(log.back(), "ended ended 0,0");
}

TEST_F(PinchTest, BothFingersMovingTogetherMoveTheCentreAtScaleOne) {
    holdControl(true);
    press(462, 384);
    stage->dispatchEvent(
        std::make_shared<scene::events::KeyboardEvent>(scene::events::KeyboardEvent::KEY_DOWN, 0, 16));
    // The fingers go from 462 and 562 to 472 and 572: still 100 apart, with the centre moved from
    // 512 to 522.
    move(472, 384); // with shift the centre follows: both fingers move 10 right
    EXPECT_EQ(log.back(), "dx 10 dy 0 scale 1");
    EXPECT_EQ(last->localLocation->x, 522);
}

TEST_F(PinchTest, FingersThatMeetAtOnePointGiveAScaleOfOne) {
    processor->setSimulateMultitouch(false);
    processor->enqueue(1, TouchPhase::BEGAN, 500, 400);
    processor->enqueue(2, TouchPhase::BEGAN, 500, 400);
    processor->advanceTime(0.016);
    move(510, 400, 1);
    move(530, 400, 1);
    // Growing from 0 to 10 has no usable ratio, so the scale is 1 while the centre moves 5. The
    // next move goes from 10 to 30 apart, which gives 3, and the centre moves 10.
    EXPECT_THAT(log, ElementsAre("dx 0 dy 0 scale 1", "dx 0 dy 0 scale 1", "dx 5 dy 0 scale 1",
                                 "dx 10 dy 0 scale 3"));
}
