/*
 * Checks the curves that turn a tween's progress from 0 to 1 into a ratio. Ease computes that
 * ratio from a type and a power, or passes the progress to a wrapped function. The Back eases
 * swing beyond the range by an amount that config() sets. The checks are plain arithmetic and need
 * neither a clock nor a tween.
 */
#include "tween/easing/Ease.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "tween/easing/Back.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::lang::Function;
using platform::lang::Value;
using namespace tween::easing;

TEST(Ease, PowerCurvesAtGivenPoints) {
    // The exponent is the power plus one. Type 2 with power 4 gives 0.5^5 = 0.03125, type 1
    // mirrors that shape, as in 1 - 0.5^2 = 0.75, and type 3 joins two halves, as in (2 * 0.25)^2
    // / 2 = 0.125. Type 0, power 0 and the out-of-range power 7 return the progress unchanged.
    struct Case {
        int type, power;
        double p, expected;
    } cases[] = {
        {0, 0, 0.25, 0.25},   {0, 0, 0.3, 0.3},    {1, 1, 0.5, 0.75},   {1, 1, 0, 0},     {1, 1, 1, 1},
        {2, 4, 0.5, 0.03125}, {3, 1, 0.25, 0.125}, {3, 1, 0.75, 0.875}, {2, 0, 0.4, 0.4}, {1, 7, 0.4, 0.4},
    };
    for (auto& c : cases) {
        Ease e(nullptr, nullptr, c.type, c.power);
        EXPECT_DOUBLE_EQ(e.getRatio(c.p), c.expected) << c.type << "," << c.power << " at " << c.p;
    }
}

TEST(Ease, TypeAndPowerAreTruncatedToIntegers) {
    // NaN has to be handled before the conversion, since casting it to an integer is undefined in
    // C++.
    Ease e(nullptr, nullptr, 2.9, std::nan(""));
    EXPECT_EQ(e._type, 2);
    EXPECT_EQ(e._power, 0);
}

TEST(Ease, WrappedFunctionReceivesProgressBaseArgumentsAndExtras) {
    std::vector<std::vector<double>> calls;
    // The function is called with time, start, change and duration. Passing 0, 1 and 1 for the
    // last three makes its result the ratio itself.
    auto f = Function::make(5, [&](std::span<const Value> args) {
        std::vector<double> got;
        for (auto& a : args)
            got.push_back(a.toNumber());
        calls.push_back(got);
        return Value("0.5"); // converted to a number
    });
    std::vector<Value> extra{Value(7)};
    Ease withExtra(f, &extra);
    EXPECT_EQ(withExtra.getRatio(0.3), 0.5);
    Ease plain(f);
    plain.getRatio(0.6);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<double>{0.3, 0, 1, 1, 7}));
    EXPECT_EQ(calls[1], (std::vector<double>{0.6, 0, 1, 1}));
}

TEST(Ease, BackCurvesOvershootAndConfigLeavesTheReceiverAlone) {
    // With s = 1.70158 this is 0.5^2 * ((s + 1) * 0.5 - s) = -0.0876975. The out curve is 1 minus
    // that value.
    EXPECT_NEAR(BackIn::ease()->getRatio(0.5), -0.0876975, 1e-12);
    EXPECT_NEAR(BackOut::ease()->getRatio(0.5), 1.0876975, 1e-12);
    EXPECT_NEAR(BackInOut::ease()->getRatio(0.5), 0.5, 1e-12);
    EXPECT_NEAR(BackInOut::ease()->getRatio(0.25), -0.09968184375, 1e-12);
    EXPECT_NEAR(BackInOut::ease()->getRatio(0.75), 1.09968184375, 1e-12);

    // With 3 the in curve gives 0.25 * (4 * 0.5 - 3) = -0.25, and the out curve mirrors it to
    // 1.25.
    auto out3 = Back::easeOut()->config(3);
    auto in3 = Back::easeIn()->config(3);
    EXPECT_DOUBLE_EQ(out3->getRatio(0.5), 1.25);
    EXPECT_DOUBLE_EQ(in3->getRatio(0.5), -0.25);
    // The shared ease keeps its default, so config() must return a new one. Changing it in place
    // would alter other tweens that use it.
    EXPECT_EQ(Back::easeOut()->_p1, 1.70158);
    EXPECT_NE(Back::easeOut(), BackOut::ease());

    for (double s : {0.0, 1.70158, 3.0, 10.0}) {
        for (auto e : std::initializer_list<std::shared_ptr<Ease>>{
                 BackIn::ease()->config(s), BackOut::ease()->config(s), BackInOut::ease()->config(s)}) {
            // Whatever the overshoot, the ends must stay at 0 and 1, or a tween would start or
            // finish off its values.
            EXPECT_NEAR(e->getRatio(0), 0, 1e-12);
            EXPECT_NEAR(e->getRatio(1), 1, 1e-12);
            EXPECT_EQ(e->_type, 0);
        }
    }
}
