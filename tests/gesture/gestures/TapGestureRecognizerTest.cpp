/*
 * Checks when a press, some moves and a release count as a tap, in bounds mode, in point mode and
 * under a time limit. Each test attaches a tap to the fixture's target, scripts one finger, then
 * reads the callback counts in `spy`, the entries in `log` or the recognizer's own fields. The spy
 * accumulates, so it must be cleared before another press is judged.
 */
#include "gesture/gestures/TapGestureRecognizer.h"

#include "gesture/GestureTestKit.h"
#include "gesture/core/PropGesture.h"
#include "gesture/data/TapGesture.h"

#include <gmock/gmock.h>

using namespace gesturetest;
using gesture::data::TapGesture;
using testing::ElementsAre;

namespace {

class TapTest : public GestureTest {
  protected:
    // A tap with a `possible` callback and the given config entries.
    void attachTap(std::initializer_list<std::pair<std::string, Value>> config = {}) {
        auto tap = TapGesture::create(cb("tap"), cb("possible"));
        for (const auto& [key, value] : config)
            tap->setConfig(key, value);
        auto vars = GestureVars::create();
        vars->onTap(tap);
        attach(vars);
    }
    // Exactly one call: a tap reported twice counts as not recognized, and so does a count left
    // from an earlier press.
    bool recognized() const { return spy.count("tap") == 1; }
};

} // namespace

// The quad spans (100, 100) to (300, 200); the margin is 80 around it.
TEST_F(TapTest, InBoundsModeTheFingerMayWanderUpToTheMarginAndBack) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> moves;
        bool recognized;
    } cases[] = {
        {"at the margin", {{380, 200}}, true},
        {"past the margin and back", {{380.5, 150}, {250, 150}}, true},
        {"lifted past the margin", {{250, 150}, {150, 19.5}}, false},
        {"lifted past the margin on the left", {{19.5, 150}}, false},
    };
    for (const auto& c : cases) {
        // The target is shared by all cases, so the previous tap must go or it would answer this
        // press too.
        GestureManager::removeAll(target);
        spy.clear();
        log.clear();
        attachTap();
        press(150, 150);
        for (auto [x, y] : c.moves)
            move(x, y);
        release(c.moves.back().first, c.moves.back().second);
        EXPECT_EQ(recognized(), c.recognized) << c.name;
        // The press and each move report, even a move past the margin; the release adds none.
        EXPECT_EQ(spy.count("possible"), 1 + c.moves.size())
            << c.name << ": once per event before the release";
    }
}

TEST_F(TapTest, InPointModeTheDragCountsFromTheFirstContact) {
    const struct {
        double dx, dy;
        bool recognized;
    } cases[] = {{10, 0, true}, {6, 8, true}, {10.5, 0, false}, {0, -10.5, false}};
    for (const auto& c : cases) {
        GestureManager::removeAll(target);
        spy.clear();
        log.clear();
        attachTap({{"pointDistance", 10}});
        press(150, 150);
        move(150 + c.dx, 150 + c.dy);
        release(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(recognized(), c.recognized) << c.dx << "," << c.dy;
    }
    // Beyond the distance the tap says once that it is no longer possible.
    EXPECT_THAT(log, ElementsAre("possible possible", "possible possible"));
}

TEST_F(TapTest, ALongPressLimitMakesAHeldPressImpossibleWithoutFailingIt) {
    attachTap({{"longFailed", 500}});
    auto manager = GestureManager::managersOf(target.get()).front();
    auto& recognizer = static_cast<gesture::gestures::TapGestureRecognizer&>(*manager->node("tap")->t);
    EXPECT_EQ(recognizer.long_failed, 500u);
    press(150, 150);
    runtime.advanceTime(499);
    release(150, 150);
    EXPECT_TRUE(recognized());

    // Without this the first tap's count of 1 would still read as recognized.
    spy.clear();
    press(150, 150);
    runtime.advanceTime(501);
    EXPECT_FALSE(recognizer._possible);
    EXPECT_FALSE(recognizer._failed) << "a waiter is not released by it";
    release(150, 150);
    EXPECT_FALSE(recognized());
}

TEST_F(TapTest, ConfigReadsTheMarginAndThePointMode) {
    attachTap({{"max_dist", "20"}, {"pointMode", 1}});
    auto manager = GestureManager::managersOf(target.get()).front();
    auto& recognizer = static_cast<gesture::gestures::TapGestureRecognizer&>(*manager->node("tap")->t);
    EXPECT_EQ(recognizer._max_drag_dist, 20u);
    EXPECT_TRUE(recognizer._pointMode);
    // No "pointDistance" was given, so 10 is the default.
    EXPECT_EQ(recognizer._pointDis, 10);
}
