/*
 * Taps twice on the target and varies the distance and the delay between the taps to find where a
 * double tap stops counting. Touches go through the processor, while the pause between taps is
 * made by advancing the manual runtime, whose clock is in milliseconds.
 */
#include "gesture/gestures/DoubleTapGestureRecognizer.h"

#include "gesture/GestureTestKit.h"

using namespace gesturetest;

namespace {

class DoubleTapTest : public GestureTest {
  protected:
    void SetUp() override {
        auto doubleTap = Gesture::create("doubleTap");
        doubleTap->onRecognized(cb("doubleTap"));
        auto vars = GestureVars::create();
        vars->onDoubleTap(doubleTap);
        attach(vars);
    }
    void tapAt(double x, double y) {
        press(x, y);
        release(x, y);
    }
};

} // namespace

// The limit is exclusive and taken per axis: 79.5 on both axes passes although the points are
// about 112 apart, while 80 on one axis fails.
TEST_F(DoubleTapTest, TheSecondReleaseMustBeWithin80UnitsOnEachAxis) {
    const struct {
        double dx, dy;
        bool recognized;
    } cases[] = {{79.5, 79.5, true}, {80, 0, false}, {0, -80, false}, {-79, 0, true}};
    for (const auto& c : cases) {
        spy.clear();
        tapAt(120, 120);
        press(120, 120);
        move(120 + c.dx, 120 + c.dy);
        release(120 + c.dx, 120 + c.dy);
        EXPECT_EQ(spy.count("doubleTap"), c.recognized ? 1u : 0u) << c.dx << "," << c.dy;
        // Lets the waiting time run out, so a tap left over from a rejected case cannot pair with
        // the next case's first tap.
        runtime.advanceTime(300);
    }
}

TEST_F(DoubleTapTest, ASecondReleaseAfter300MsStartsANewFirstTap) {
    tapAt(150, 150);
    runtime.advanceTime(299);
    tapAt(150, 150);
    EXPECT_EQ(spy.count("doubleTap"), 1u);

    spy.clear();
    tapAt(150, 150);
    runtime.advanceTime(300);
    // At 300 ms the earlier tap has expired, so this one becomes a first tap and the next
    // completes the pair.
    tapAt(150, 150);
    EXPECT_EQ(spy.count("doubleTap"), 0u);
    tapAt(150, 150);
    EXPECT_EQ(spy.count("doubleTap"), 1u);
}
