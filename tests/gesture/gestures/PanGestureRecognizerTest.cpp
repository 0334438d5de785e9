/*
 * Drags a finger over and beyond the target and compares the full order of pan callbacks. In the
 * log the first word is the callback's tag and the second is the event's state, so "changed began"
 * is a change reported while the state is still "began".
 */
#include "gesture/gestures/PanGestureRecognizer.h"

#include "gesture/GestureTestKit.h"
#include "gesture/data/PanGesture.h"

#include <gmock/gmock.h>

using namespace gesturetest;
using gesture::data::PanGesture;
using testing::ElementsAre;

namespace {

class PanTest : public GestureTest {
  protected:
    void SetUp() override {
        auto pan = PanGesture::create(cb("began"), cb("changed"), cb("ended"));
        pan->onRecognized(cb("recognized"));
        auto vars = GestureVars::create();
        vars->onPan(pan);
        attach(vars);
    }
};

} // namespace

TEST_F(PanTest, ATouchThatNeverMovesMakesNoPan) {
    press(150, 150);
    release(150, 150);
    EXPECT_TRUE(log.empty());
}

TEST_F(PanTest, ItBeginsOnTheFirstMoveAndEndsWithALastChangeInTheSameEvent) {
    press(150, 150);
    EXPECT_TRUE(log.empty());
    move(152, 153);
    // The first two lines have no numbers because dx is still NaN on the fresh event; the movement
    // is filled in before "changed" is called.
    EXPECT_THAT(log, ElementsAre("began began", "recognized recognized", "changed began 2,3"));
    move(400, 600) /* far outside: a pan follows the finger anywhere */;
    release(390, 610);
    // The moves are differences between neighbouring positions: 400 - 152 = 248 and 600 - 153 =
    // 447. The release at (390, 610) gives -10,10 first as a change, then again with "ended".
    EXPECT_THAT(log, ElementsAre("began began", "recognized recognized", "changed began 2,3",
                                 "changed began 248,447", "changed began -10,10", "ended ended -10,10"));
    log.clear();
    press(150, 150);
    move(151, 150);
    // Every drag begins anew; the reused event still holds the last movement.
    EXPECT_EQ(log.front(), "began began -10,10");
}
