/*
 * Checks the named easing curves at both ends and at one inner ratio, then what replacing a curve
 * does to code that already uses it, and the conversion from radians to degrees. The registry
 * behind Transitions is shared by the whole process, so the test that swaps a built-in curve puts
 * it back before other tests rely on it.
 */
#include "scene/animation/Transitions.h"
#include "scene/animation/Tween.h"
#include "scene/utils/Rad2Deg.h"

#include <gtest/gtest.h>

#include <numbers>

using scene::animation::Transitions;
using scene::animation::Tween;

TEST(Transitions, EveryBuiltInAtItsEndsAndInBetween) {
    const struct {
        std::string_view name;
        // For a combined curve the inner ratio lands in one of its halves: easeInOut at 0.25 is
        // half of easeIn at 0.5, so 0.125 / 2 = 0.0625.
        double r, expected;
    } cases[] = {
        {"linear", 0.3, 0.3},
        {"easeIn", 0.5, 0.125},
        {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625},
        {"easeOutIn", 0.75, 0.5625},
        {"easeInBack", 0.5, -0.0876975},
        {"easeOutBack", 0.5, 1.0876975},
        {"easeInOutBack", 0.25, -0.04384875},
        {"easeOutInBack", 0.75, 0.45615125},
        {"easeInElastic", 0.5, -0.015625},
        {"easeOutElastic", 0.5, 1.015625},
        {"easeInOutElastic", 0.25, -0.0078125},
        {"easeOutInElastic", 0.25, 0.5078125},
        {"easeInBounce", 0.5, 0.234375},
        {"easeOutBounce", 0.5, 0.765625},
        {"easeInOutBounce", 0.25, 0.1171875},
        {"easeOutInBounce", 0.25, 0.3828125},
    };
    for (const auto& c : cases) {
        auto f = Transitions::getTransition(c.name);
        // An unregistered name yields an empty function, so stop here rather than call it.
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(f(0), 0, 1e-12) << c.name;
        EXPECT_NEAR(f(1), 1, 1e-12) << c.name;
        EXPECT_NEAR(f(c.r), c.expected, 1e-12) << c.name << " at " << c.r;
    }
    // Exact where the shapes say so.
    EXPECT_EQ(Transitions::getTransition("easeInElastic")(0), 0);
    EXPECT_EQ(Transitions::getTransition("easeInElastic")(1), 1);
    // The bounces touch the top at their breakpoints.
    EXPECT_DOUBLE_EQ(Transitions::getTransition("easeOutBounce")(1.0 / 2.75), 1);
    EXPECT_DOUBLE_EQ(Transitions::getTransition("easeOutBounce")(2.0 / 2.75), 1);
    // The back curve first swings the other way, so an early ratio gives a value below 0.
    EXPECT_LT(Transitions::getTransition("easeInBack")(0.1), 0);
}

TEST(Transitions, RegistrationReplacesOnlyTheNamedEntry) {
    EXPECT_FALSE(Transitions::getTransition("wobble"));
    const auto original = Transitions::getTransition("easeIn");
    auto tween = std::make_shared<Tween>(nullptr, 1, "easeIn");
    Transitions::registerTransition("easeIn", [](double) { return 0.5; });
    Transitions::registerTransition("wobble", [](double r) { return 1 - r; });
    EXPECT_EQ(Transitions::getTransition("easeIn")(0.9), 0.5);
    EXPECT_EQ(Transitions::getTransition("wobble")(0.25), 0.75);
    // The combined built-ins call their parts directly; a tween keeps what it looked up.
    EXPECT_EQ(Transitions::getTransition("easeInOut")(0.25), 0.0625);
    // Half of the one-second run, cubed, is 0.125; the replacement would have given 0.5.
    tween->advanceTime(0.5);
    EXPECT_EQ(tween->progress(), 0.125);

    Transitions::registerTransition("easeIn", original);
}

TEST(Transitions, Rad2DegOfPiIs180) {
    EXPECT_EQ(scene::utils::rad2deg(std::numbers::pi), 180);
    EXPECT_EQ(scene::utils::rad2deg(-std::numbers::pi / 2), -90);
}
