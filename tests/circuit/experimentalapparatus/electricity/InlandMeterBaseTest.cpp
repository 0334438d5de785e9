/*
 * Checks the two-range school meters, InlandAmpereMeter and InlandVoltmeter, through their shared
 * base, without a circuit. The tests write voltages straight into bar1_ and bar2_ and call
 * caculateBranchOver, which sets the title, starts the needle tween and burns the meter beyond its
 * limits. The tween engine runs on the runtime's clock, so a needle angle is final only after
 * settle. Further tests cover overlapping tweens, repair, restoring a burnt meter and the way the
 * two parts join the three terminals.
 */
#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/utils/Deg2Rad.h"
#include "tween/TweenEngine.h"

#include <cmath>
#include <limits>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::InlandAmpereMeter;
using circuit::experimentalapparatus::electricity::InlandMeterBase;
using circuit::experimentalapparatus::electricity::InlandVoltmeter;
using platform::lang::Value;

namespace {

// This is -24 degrees in radians, the needle's angle at 0 A on both ranges.
constexpr double kAmmeterRest = -0.41887902047863906;
// The scale is symmetric about 0: the needle rests at -ANGLE and reaches +ANGLE at full range.
constexpr double kVoltmeterRest = -InlandVoltmeter::ANGLE;

class InlandMeterBaseTest : public BenchFixture {
  protected:
    // The tween engine is shared by all tests, so a needle tween left from one could move on into
    // the next. The derived destructor runs before that of BenchFixture, so pending tweens are
    // dropped while the bench still exists.
    InlandMeterBaseTest() { tween::TweenEngine::reset(); }
    ~InlandMeterBaseTest() override { tween::TweenEngine::reset(); }

    // One solve as the driver runs it: the reset pass, then the parts' voltages.
    void solve(InlandMeterBase& m, double u1, double u2) {
        // The zero pass starts a tween towards rest and the second pass one towards the reading.
        // Both passes are needed to reproduce the overlap that
        // TheLastNeedleTweenOfASolveGovernsTheNeedle checks.
        m.bar1_->setWorkPower(0);
        m.bar2_->setWorkPower(0);
        m.caculateBranchOver();
        m.bar1_->setWorkPower(u1);
        m.bar2_->setWorkPower(u2);
        m.caculateBranchOver();
    }
    // Lets every needle tween end.
    void settle() { runtime.advanceTime(700); }

    // The needle column follows the unrounded value, while the title is rounded to hundredths, so
    // the two can differ slightly within one row.
    struct Reading {
        double u1, u2;
        const char* title;
        double needle; // settled rotation
        bool burns;
    };
    // Takes a factory rather than a meter because a burnt meter ignores later solves; a shared one
    // would spoil each row after the first burn-out.
    void check(const std::function<std::shared_ptr<InlandMeterBase>()>& make,
               std::span<const Reading> cases) {
        for (const Reading& c : cases) {
            SCOPED_TRACE(c.title + std::string(" from ") + std::to_string(c.u1) + ", " +
                         std::to_string(c.u2));
            auto m = make();
            place(m);
            solve(*m, c.u1, c.u2);
            settle();
            EXPECT_EQ(*m->title->text(), c.title);
            EXPECT_NEAR(m->pointer->rotation(), c.needle, 1e-9);
            EXPECT_EQ(m->isDamage, c.burns);
            EXPECT_EQ(m->bar1_->isBreak, c.burns) << "a burn-out opens the common terminal";
        }
    }
};

} // namespace

// On the low range 0.599 A still reads and 0.6 A burns, and in reverse -0.19 A reads while -0.2 A
// burns. On the high range 2.99 A reads and 3 A burns, and in reverse -0.3 A reads while -1 A
// burns. The limit applies before rounding: 0.599 A shows as 0.6 A without burning. High-range
// rows keep U2 at four times U1, matching 0.04 and 0.01 ohm.
TEST_F(InlandMeterBaseTest, TheAmmeterReadsEachRangeRoundsAndBurnsAtItsLimits) {
    // U1 = -I x 0.01 ohm for a current I that enters at a range terminal and
    // leaves at "−"; U2 not 0 when the 3 A terminal carries the current.
    const Reading cases[] = {
        {-0.005, 0, "0.5 A", 0.5 / 0.46 + kAmmeterRest, false},
        {0.0019, 0, "-0.19 A", -0.19 / 0.46 + kAmmeterRest, false},
        {-0.00599, 0, "0.6 A", 0.599 / 0.46 + kAmmeterRest, false},
        {-0.0029, 0, "0.29 A", 0.29 / 0.46 + kAmmeterRest, false},
        {-0.00294999, 0, "0.29 A", 0.294999 / 0.46 + kAmmeterRest, false},
        {-0.002951, 0, "0.3 A", 0.2951 / 0.46 + kAmmeterRest, false},
        {1e-17, 0, "0 A", -1e-15 / 0.46 + kAmmeterRest, false},
        {-0.006, 0, "0 A", kAmmeterRest, true},
        {0.005, 0, "0 A", kAmmeterRest, true},
        {0.002, 0, "0 A", kAmmeterRest, true},
        {-0.01, -0.04, "1 A", 1 / 2.38 + kAmmeterRest, false},
        {-0.0299, -0.1196, "2.99 A", 2.99 / 2.38 + kAmmeterRest, false},
        {0.003, 0.012, "-0.3 A", -0.3 / 2.38 + kAmmeterRest, false},
        {-0.03, -0.12, "0 A", kAmmeterRest, true},
        {0.01, 0.04, "0 A", kAmmeterRest, true},
        {0, -0.04, "0 A", kAmmeterRest, false}, // across the two range terminals alone
    };
    check([] { return std::make_shared<InlandAmpereMeter>(); }, cases);
}

TEST_F(InlandMeterBaseTest, TheVoltmeterReadsEachRangeAndBurnsAtItsLimits) {
    // Maps 0 to full onto -ANGLE to +ANGLE. For 2 V of 3 V this is 2/3 x 2 ANGLE - ANGLE = ANGLE /
    // 3, and 10 V of 15 V gives the same angle.
    auto at = [](double u, double full) {
        return u / full * InlandVoltmeter::ANGLE * 2 - InlandVoltmeter::ANGLE;
    };
    // U1 + U2 is the common terminal's potential over the range terminal's.
    const Reading cases[] = {
        {-2, 0, "2 V", at(2, 3), false},
        {0, 0, "0 V", kVoltmeterRest, false},
        {-2.999, 0, "3 V", at(2.999, 3), false},
        {-2.999999991, 0, "3 V", at(2.999999991, 3), false},
        {-3, 0, "0 V", kVoltmeterRest, true},
        {0.01, 0, "0 V", kVoltmeterRest, true},
        {-5, -5, "10 V", at(10, 15), false},
        {-7.5, -7.5, "0 V", kVoltmeterRest, true},
        {1, 1, "0 V", -0.8726646259971648, true},
        // Across the two range terminals alone the common part carries nothing.
        {0, -5, "0 V", -0.8726646259971648, true},
    };
    check([] { return std::make_shared<InlandVoltmeter>(); }, cases);
}

TEST_F(InlandMeterBaseTest, TheLastNeedleTweenOfASolveGovernsTheNeedle) {
    auto m = std::make_shared<InlandAmpereMeter>();
    place(m);
    // -0.004 V across 0.01 ohm is 0.4 A, within the low range. After 100 ms the needle must lie
    // strictly between rest and the reading, which shows that it is tweened and not set at once.
    solve(*m, -0.004, 0);
    runtime.advanceTime(100);
    EXPECT_GT(m->pointer->rotation(), kAmmeterRest);
    EXPECT_LT(m->pointer->rotation(), 0.4 / 0.46 + kAmmeterRest);
    settle();
    EXPECT_NEAR(m->pointer->rotation(), 0.4 / 0.46 + kAmmeterRest, 1e-9);
    // Over range: the 0.5 s swing of the burn-out starts before the return to
    // rest, which overrides it.
    solve(*m, -0.007, 0);
    // By 300 ms the return to rest has ended but the 0.5 s swing would still be running, so a
    // swing that was not overridden would show here.
    runtime.advanceTime(300);
    EXPECT_NEAR(m->pointer->rotation(), kAmmeterRest, 1e-9);
    settle();
    EXPECT_NEAR(m->pointer->rotation(), kAmmeterRest, 1e-9);
    // A burnt meter ignores solves.
    solve(*m, -0.004, 0);
    settle();
    EXPECT_EQ(*m->title->text(), "0 A");
    EXPECT_NEAR(m->pointer->rotation(), kAmmeterRest, 1e-9);
}

TEST_F(InlandMeterBaseTest, BurnRepairAndASilentBurntRestore) {
    auto m = std::make_shared<InlandVoltmeter>();
    place(m);
    EXPECT_NEAR(m->pointer->rotation(), kVoltmeterRest, 1e-12);
    EXPECT_EQ(*m->title->text(), "0 V");
    // 4 V on the 3 V range burns the meter and starts its movie.
    solve(*m, -4, 0);
    EXPECT_TRUE(m->needlePart->movie->isPlaying());
    // The movie runs on the juggler, not on the runtime's clock. Sixty steps of 1/30 s are 2 s,
    // enough to reach the last frame, whose index is numFrames() - 1.
    for (int i = 0; i < 60; ++i)
        scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    EXPECT_EQ(m->needlePart->tisi->parent(), m.get());
    EXPECT_EQ(m->needlePart->movie->currentFrame(), m->needlePart->movie->numFrames() - 1);

    // Calls made by the earlier steps are dropped so that the count below belongs to repairE
    // alone, which must ask for exactly one solve.
    solver.calls.clear();
    m->repairE();
    EXPECT_FALSE(m->isDamage);
    EXPECT_FALSE(m->bar1_->isBreak);
    EXPECT_NE(m->needlePart->tisi->parent(), m.get());
    EXPECT_FALSE(m->needlePart->movie->visible());
    EXPECT_EQ(solver.calls.size(), 1u);
    settle();
    EXPECT_NEAR(m->pointer->rotation(), kVoltmeterRest, 1e-9);

    // A record with nothing but the damage flag has to be enough to restore the burnt state.
    auto saved = platform::lang::Object::make();
    saved->set("isDamage", Value(true));
    auto restored = std::make_shared<InlandAmpereMeter>();
    place(restored);
    restored->setData(Value(saved));
    EXPECT_TRUE(restored->isDamage);
    EXPECT_TRUE(restored->bar1_->isBreak);
    EXPECT_EQ(restored->needlePart->tisi->parent(), restored.get()) << "at once";
    EXPECT_TRUE(restored->needlePart->movie->visible());
    EXPECT_EQ(restored->needlePart->movie->currentFrame(), 0);
    EXPECT_FALSE(restored->needlePart->movie->isPlaying());
    EXPECT_EQ(*restored->title->text(), "0 A");
    settle();
    // No solve follows the restore, so no return to rest overrides the swing and the needle stays
    // at 80 degrees, unlike after a burn-out during a solve.
    EXPECT_NEAR(restored->pointer->rotation(), scene::utils::deg2rad(80), 1e-9);
}

TEST_F(InlandMeterBaseTest, ThreeTerminalsOverAHiddenJunctionAndTheSmallPanel) {
    auto m = std::make_shared<InlandAmpereMeter>();
    EXPECT_TRUE(m->isZuHe());
    ASSERT_EQ(m->zuheCompArr().size(), 3u);
    EXPECT_EQ(m->zuheCompArr()[0], m->bar1_.get());
    EXPECT_EQ(m->zuheCompArr()[1], m->bar2_.get());
    EXPECT_EQ(m->bar1_->Resistance, 0.01);
    EXPECT_EQ(m->bar2_->Resistance, 0.04);
    EXPECT_EQ(m->bar1_->zuheBox, m.get());
    // bar1_ and bar2_ are in series between bposter0 and bposter2. bar2_ ends at the meter's own
    // third terminal and starts at the junction, which belongs to no visible terminal.
    EXPECT_EQ(m->bar2_->bposter1, m->bposter2);
    EXPECT_EQ(m->bar2_->bposter0->parent(), nullptr) << "the junction is never displayed";
    EXPECT_FALSE(m->posterMember("bposterX1").declared);
    EXPECT_EQ(m->getPropertySetClassName(), "cn.com.zelvor.physics.view.property::MinPropertySet");
    // The terminals exist as display objects but are fully transparent.
    for (const auto& post : {m->bposter0, m->bposter1, m->bposter2})
        EXPECT_EQ(post->alpha(), 0);
    auto v = std::make_shared<InlandVoltmeter>();
    EXPECT_EQ(v->bar1_->Resistance, 1000);
    EXPECT_EQ(v->bar2_->Resistance, 1000);
    EXPECT_EQ(v->getPointRotation(15, InlandVoltmeter::VOLT_15), InlandVoltmeter::ANGLE);
}
