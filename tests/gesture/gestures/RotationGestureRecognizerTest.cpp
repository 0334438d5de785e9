/*
 * Keeps one finger still, moves another around it and checks the angle reported for each step. The
 * listener collects the steps and their centres separately from the log, so the start and end
 * callbacks can be checked on their own. Both touches are queued before a single processor pass,
 * so they arrive together.
 */
#include "gesture/gestures/RotationGestureRecognizer.h"

#include "gesture/GestureTestKit.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace gesturetest;
using testing::ElementsAre;

namespace {

// The target covers the stage, at half scale: local coordinates are twice the stage's.
class RotationTest : public GestureTest {
  protected:
    void SetUp() override {
        // The replacement has to be in place before attach(), which binds the recogniser to the
        // current target.
        target->removeFromParent();
        target = std::make_shared<scene::display::Quad>(1024, 768);
        target->setScaleX(0.5);
        target->setScaleY(0.5);
        stage->addChild(target);
        auto rotate = Gesture::create("rotate");
        rotate->onBegan(cb("began")).onEnded(cb("ended"));
        rotate->onChanged(spy.listener("changed", 1, [this](std::span<const Value> args) {
            auto event = args[0].asNative<VornGestureEvent>();
            rotations.push_back(event->rotation);
            centres.emplace_back(event->localLocation->x, event->localLocation->y);
        }));
        auto vars = GestureVars::create();
        vars->onRotation(rotate);
        attach(vars);
    }
    // Touch 2 still at (300, 300); touch 1 goes round it, `radius` away, at each angle
    // (radians, clockwise on the screen from the right).
    void turn(std::vector<double> angles, double radius = 100) {
        // Stage y grows downwards, so a growing angle runs clockwise. The angles are absolute
        // positions, not steps.
        for (double a : angles)
            move(300 + radius * std::cos(a), 300 + radius * std::sin(a), 1);
    }
    // Rotations are reported as differences from the previous event, so their sum is the whole
    // turn.
    double total() const {
        double sum = 0;
        for (double r : rotations)
            sum += r;
        return sum;
    }

    std::vector<double> rotations;
    std::vector<std::pair<double, double>> centres;
};

} // namespace

TEST_F(RotationTest, AQuarterTurnClockwiseAroundAStillFingerAddsUpToHalfPi) {
    processor->enqueue(1, TouchPhase::BEGAN, 400, 300);
    processor->enqueue(2, TouchPhase::BEGAN, 300, 300);
    processor->advanceTime(0.016);
    EXPECT_THAT(log, ElementsAre("began began"));
    EXPECT_TRUE(rotations.empty()) << "the start event sees no movement";
    turn({0.3, 0.6, 0.9, 1.2, std::numbers::pi / 2});
    EXPECT_NEAR(total(), std::numbers::pi / 2, 1e-9);
    // The centre is the still finger, (300, 300) doubled by the half scale, and not the midpoint,
    // which would start at (700, 600).
    for (auto [x, y] : centres) {
        EXPECT_DOUBLE_EQ(x, 600);
        EXPECT_DOUBLE_EQ(y, 600);
    }
}

TEST_F(RotationTest, CrossingTheUpwardDirectionJumpsByAFullTurn) {
    processor->enqueue(1, TouchPhase::BEGAN, 300 + 100 * std::cos(-1.4), 300 + 100 * std::sin(-1.4));
    processor->enqueue(2, TouchPhase::BEGAN, 300, 300);
    processor->advanceTime(0.016);
    turn({-1.5, -1.7});
    ASSERT_EQ(rotations.size(), 2u);
    EXPECT_NEAR(rotations[0], -0.1, 1e-9) << "anticlockwise";
    // Straight up is -pi/2, about -1.571, which lies between -1.5 and -1.7. The finger turns by
    // -0.2, but the reported value is a full turn higher, about 6.08, because the angle is not
    // wrapped across that direction.
    EXPECT_NEAR(rotations[1], 2 * std::numbers::pi - 0.2, 1e-9);
}

TEST_F(RotationTest, LiftingAFingerEndsItAndPuttingItDownBeginsAnew) {
    processor->enqueue(1, TouchPhase::BEGAN, 400, 300);
    processor->enqueue(2, TouchPhase::BEGAN, 300, 300);
    processor->advanceTime(0.016);
    turn({0.3});
    release(300, 300, 2);
    press(300, 300, 2);
    turn({0.6});
    // The second "began" comes with the press; no change is reported until the next move.
    EXPECT_THAT(spy.tags(), ElementsAre("began", "changed", "ended", "began", "changed"));
}
