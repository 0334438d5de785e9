/*
 * Replays strokes as lists of steps and checks which ones count as a swipe and what the event then
 * carries. All the cases share one recogniser and one running clock, so state left by earlier
 * strokes is part of the test.
 */
#include "gesture/gestures/SwipeGestureRecognizer.h"

#include "gesture/GestureTestKit.h"

#include <array>

using namespace gesturetest;

namespace {

class SwipeTest : public GestureTest {
  protected:
    void SetUp() override {
        auto swipe = Gesture::create("swipe");
        swipe->onRecognized(cb("swipe"));
        auto vars = GestureVars::create();
        vars->onSwipe(swipe);
        attach(vars);
    }
};

} // namespace

// The stroke's steps as (dx, dy, seconds since the previous event); only the last counts.
TEST_F(SwipeTest, TheStrokeIsJudgedByItsLastStep) {
    // A sideways step must exceed 5 but may be slow: 6 units in 2 seconds count. A vertical step
    // must also be quick: 6 units pass in 0.0625 s and fail in 0.125 s. The lone step has no
    // earlier move to be timed from, and by then the clock has run for over three seconds.
    const struct {
        const char* name;
        std::vector<std::array<double, 3>> steps;
        bool swipe;
    } cases[] = {
        {"slow step right", {{1, 0, 1.0}, {6, 0, 2.0}}, true},
        {"step of exactly 5", {{20, 0, 0.016}, {5, 0, 0.016}}, false},
        {"quick step down", {{0, 1, 0.0625}, {0, 6, 0.0625}}, true},
        {"slow step down", {{0, 1, 0.0625}, {0, 6, 0.125}}, false},
        {"a lone step down is timed from the start of the scene", {{0, 6, 0.0625}}, false},
        {"quick step up", {{0, -1, 0.0625}, {3, -6, 0.0625}}, true},
    };
    for (const auto& c : cases) {
        spy.clear();
        // Clears the kept event so that the checks below cannot read one from an earlier case.
        last.reset();
        double x = 150, y = 150;
        press(x, y);
        for (const auto& [dx, dy, dt] : c.steps)
            move(x += dx, y += dy, 0, dt);
        release(x, y);
        ASSERT_EQ(spy.count("swipe"), c.swipe ? 1u : 0u) << c.name;
        if (!c.swipe) continue;
        EXPECT_EQ(last->state, "recognized");
        // The event holds the last step, not the whole stroke: "quick step up" reports 3,-6
        // although the finger moved 3,-7 in total.
        EXPECT_EQ(last->dx, c.steps.back()[0]) << c.name;
        EXPECT_EQ(last->dy, c.steps.back()[1]) << c.name;
        EXPECT_NEAR(last->interval, c.steps.back()[2], 1e-9) << c.name;
    }
}
