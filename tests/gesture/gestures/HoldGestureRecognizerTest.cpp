/*
 * Presses the target and advances the manual runtime to see when a hold is recognised and what
 * prevents it. The press arms a timer; drifting too far, releasing or a pan in progress keeps the
 * callback from running. Time has to be advanced on the runtime, because the touch helpers advance
 * the processor alone.
 */
#include "gesture/gestures/HoldGestureRecognizer.h"

#include "gesture/GestureTestKit.h"
#include "gesture/data/PanGesture.h"

#include <gmock/gmock.h>

using namespace gesturetest;
using testing::ElementsAre;

namespace {

class HoldTest : public GestureTest {
  protected:
    std::shared_ptr<Gesture> hold() {
        auto g = Gesture::create("hold");
        g->onRecognized(cb("hold"));
        return g;
    }
};

} // namespace

// Ten units is still inside the limit: (6, 8) is exactly 10 away in a straight line and holds,
// while 10.5 on one axis does not.
TEST_F(HoldTest, AFingerThatDriftsUpToTenUnitsIsStillHeld) {
    const struct {
        double dx, dy;
        bool held;
    } cases[] = {{10, 0, true}, {6, 8, true}, {11, 0, false}, {0, 10.5, false}};
    for (const auto& c : cases) {
        // Drops the previous case's recogniser, so one hold at most can answer the press.
        GestureManager::removeAll(target);
        spy.clear();
        auto vars = GestureVars::create();
        vars->onHold(hold());
        attach(vars);
        press(150, 150);
        move(150 + c.dx, 150 + c.dy);
        // With no config the hold comes at 1000 ms: nothing at 999, then the last millisecond
        // fires it.
        runtime.advanceTime(999);
        EXPECT_EQ(spy.count("hold"), 0u);
        runtime.advanceTime(1);
        EXPECT_EQ(spy.count("hold"), c.held ? 1u : 0u) << c.dx << "," << c.dy;
        release(150 + c.dx, 150 + c.dy);
    }
}

TEST_F(HoldTest, TheThresholdComesFromTheConfigAndTheReleaseDisarmsIt) {
    auto g = hold();
    g->setConfig("timeThreshold", 200);
    auto vars = GestureVars::create();
    vars->onHold(g);
    attach(vars);
    press(150, 150);
    release(150, 150);
    // 500 ms is well past the 200 ms threshold, so silence here means that the release stopped the
    // timer.
    runtime.advanceTime(500);
    EXPECT_EQ(spy.count("hold"), 0u);
    press(150, 150);
    runtime.advanceTime(200);
    EXPECT_EQ(spy.count("hold"), 1u);
}

TEST_F(HoldTest, ItsTimerDoesNothingUnderAPanInProgress) {
    auto vars = GestureVars::create();
    vars->onHold(hold()).onPan(gesture::data::PanGesture::create(cb("pan.began"), cb("pan.changed")));
    attach(vars);
    press(150, 150);
    // A drift of 5 is within the hold's limit, so it is the pan that silences the hold.
    move(155, 150);
    runtime.advanceTime(1000);
    EXPECT_THAT(log, ElementsAre("pan.began began", "pan.changed began 5,0"));
}
