/*
 * Feeds currents straight into ammeters on a test bench and checks the read-out, the needle, the
 * burn and the saved state. On the 0.6 A range a current up to 0.72 A is shown at once and swings
 * the needle for half a second; 0.73 A burns the meter, throws the needle to 80 degrees and asks
 * for a new solve by timer. Two clocks are involved: runtime.advanceTime moves the needle and the
 * burn's timer, while the scene juggler plays the smoke. The solver records its calls, so a test
 * clears them before the step it counts.
 */
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/utils/Deg2Rad.h"
#include "tween/TweenEngine.h"

#include <cmath>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecAmpereMeter;
using platform::lang::Value;

namespace {

class ElecAmpereMeterTest : public BenchFixture {
  protected:
    // The tween engine is shared static state, so it is reset on both sides of a test; a swing
    // left running would otherwise carry over into the next one.
    ElecAmpereMeterTest() { tween::TweenEngine::reset(); }
    ~ElecAmpereMeterTest() override { tween::TweenEngine::reset(); }

    std::shared_ptr<ElecAmpereMeter> placed() {
        auto a = std::make_shared<ElecAmpereMeter>();
        place(a);
        return a;
    }
    // Lets the needle's 0.5 s swing finish.
    void settle() { runtime.advanceTime(600); }
    // Forty steps of 1/30 s, about 1.3 s, on the juggler. This moves the burn movie and not the
    // needle, which runs on the runtime's clock.
    void playOut() {
        for (int i = 0; i < 40; ++i)
            scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    }
    static Value range(double amperes) { return Value(platform::lang::Array::make({Value(amperes)})); }
    static std::string text(const ElecAmpereMeter& a) { return a.title->text().value_or(""); }
};

} // namespace

TEST_F(ElecAmpereMeterTest, ANewAmmeterShowsNothingOnItsSmallestRange) {
    auto a = placed();
    settle();
    EXPECT_EQ(a->kind(), circuit::experimentalapparatus::ApparatusKind::ElecAmpereMeter);
    EXPECT_EQ(a->category(), "电流表");
    EXPECT_EQ(a->Resistance, 0.000001);
    EXPECT_EQ(text(*a), "0 A");
    EXPECT_EQ(*a->label->text(), "0~0.6A");
    EXPECT_EQ(a->numIndex, 0u);
    EXPECT_EQ(a->line->rotation(), 0);
    EXPECT_EQ(a->limit->alpha(), 0);
    // Full scale is half the angle the scale's top edge spans from the pivot.
    const double dy = a->limit->y() - a->line->y();
    // Angles are taken from the needle's pivot to the two ends of the top edge of `limit`. Half
    // their difference is the swing from the middle to one end, about 41 degrees.
    const double left = std::atan2(dy, a->limit->x() - a->line->x());
    const double right = std::atan2(dy, a->limit->x() + a->limit->width() - a->line->x());
    EXPECT_DOUBLE_EQ(a->maxAngle, std::fabs(right - left) / 2);
    EXPECT_NEAR(a->maxAngle, scene::utils::deg2rad(41), 0.01);
    // The pivot lies at the foot of the needle, so rotation swings its tip.
    EXPECT_EQ(a->line->pivotY(), a->line->height());
}

TEST_F(ElecAmpereMeterTest, EachReadingSwingsTheNeedleOnFromWhereItStandsForHalfASecond) {
    auto a = placed();
    settle();
    a->setWorkElec(0.6);
    runtime.advanceTime(200);
    const double midway = a->line->rotation();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, a->maxAngle);
    a->setWorkElec(-0.3);
    EXPECT_EQ(a->line->rotation(), midway) << "the running swing stops where it stands";
    // 400 ms into the new swing 100 ms are left; the next 150 ms carry it past its end. The target
    // is -0.3 / 0.6, half of full scale to the left.
    runtime.advanceTime(400);
    EXPECT_GT(a->line->rotation(), -a->maxAngle / 2) << "still on its way";
    EXPECT_LT(a->line->rotation(), midway);
    runtime.advanceTime(150);
    EXPECT_NEAR(a->line->rotation(), -a->maxAngle / 2, 1e-9);
    // Swings after a finished one, and after a repair, still move the needle.
    a->setWorkElec(0.3);
    settle();
    EXPECT_NEAR(a->line->rotation(), a->maxAngle / 2, 1e-9);
    // 1 A is over the range and burns the meter, so the repair that follows has real damage to
    // clear.
    a->setWorkElec(1);
    settle();
    a->repairE();
    settle();
    EXPECT_EQ(a->line->rotation(), 0);
}

TEST_F(ElecAmpereMeterTest, ReadingsShowThreeDecimalsAndSwingTheNeedle) {
    auto a = placed();
    struct Case {
        double n;
        const char* shown;
        double scale; // needle rotation in units of maxAngle
    };
    // The needle follows the rounded reading: 0.12345 becomes 0.123, and 0.123 / 0.6 is 0.205.
    // Between 0.6 and 0.72 A the needle rests at full scale, yet to the left it goes on to -1.2.
    // 0.72049 rounds to 0.72 and so does not burn.
    const Case cases[] = {{0.3, "0.3 A", 0.5},         {0.66, "0.66 A", 1},      {0.72, "0.72 A", 1},
                          {0.72049, "0.72 A", 1},      {1e-7, "0 A", 0},         {-0.3, "-0.3 A", -0.5},
                          {0.12345, "0.123 A", 0.205}, {-0.72, "-0.72 A", -1.2}, {0.6, "0.6 A", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        a->setWorkElec(k.n);
        EXPECT_EQ(text(*a), k.shown);
        settle();
        EXPECT_NEAR(a->line->rotation(), k.scale * a->maxAngle, 1e-9);
        EXPECT_FALSE(a->isDamage);
    }
    // The read-out shows the current itself whatever the range.
    a->deassignData(range(15));
    a->setWorkElec(2);
    EXPECT_EQ(text(*a), "2 A");
    settle();
    EXPECT_NEAR(a->line->rotation(), 2.0 / 15 * a->maxAngle, 1e-9);
}

TEST_F(ElecAmpereMeterTest, OverRangeBurnsTowardsTheSideOfTheCurrentUntilRepaired) {
    // 0.73 A lies just beyond the 0.72 A that the 0.6 A range still bears; the sign picks the side
    // the needle is thrown to.
    for (const auto& [n, degrees] : {std::pair{0.73, 80.0}, std::pair{-0.73, -80.0}}) {
        SCOPED_TRACE(n);
        auto a = placed();
        a->setWorkElec(0.5);
        solver.calls.clear();
        a->setWorkElec(n);
        EXPECT_TRUE(a->isDamage);
        EXPECT_EQ(text(*a), "0.5 A") << "the read-out keeps its last text";
        EXPECT_TRUE(a->meter->movie->visible());
        EXPECT_TRUE(a->meter->movie->isPlaying());
        // The burn does not solve inside setWorkElec but leaves one solve waiting on a timer,
        // which settle() then runs out.
        EXPECT_EQ(a->pendingBurnSolves(), 1u);
        settle();
        EXPECT_NEAR(a->line->rotation(), scene::utils::deg2rad(degrees), 1e-9);
        ASSERT_EQ(solver.calls.size(), 1u) << "re-solved once its timer ran";

        // The recompute's reset takes the needle home; the burn picture stays.
        a->setWorkElec(0);
        settle();
        EXPECT_EQ(a->line->rotation(), 0);
        EXPECT_EQ(text(*a), "0 A");
        // The hint has no parent until the smoke movie ends, and settle() does not advance that
        // movie; playOut() does.
        EXPECT_EQ(a->meter->tisi->parent(), nullptr);
        playOut();
        EXPECT_EQ(a->meter->tisi->parent(), a.get()) << "the hint shows once the smoke is over";
        EXPECT_EQ(a->meter->movie->currentFrame(), a->meter->movie->numFrames() - 1);
        EXPECT_FALSE(scene::core::SceneDriver::juggler()->contains(a->meter->movie));

        // A second over-range does not burn it again.
        a->setWorkElec(n);
        EXPECT_FALSE(a->meter->movie->isPlaying());
        // Runs out the second over-range's timer before the calls are cleared, so its solve is not
        // counted as the repair's.
        runtime.advanceTime(10); // its re-solve

        solver.calls.clear();
        a->repairE();
        EXPECT_FALSE(a->isDamage);
        EXPECT_EQ(a->meter->tisi->parent(), nullptr);
        EXPECT_FALSE(a->meter->movie->visible());
        EXPECT_EQ(a->meter->movie->currentFrame(), 0);
        // Unlike a burn, a repair solves at once, with no timer to wait for.
        EXPECT_EQ(solver.calls.size(), 1u);
        settle();
        EXPECT_EQ(a->line->rotation(), 0);
        a->repairE();
        EXPECT_EQ(solver.calls.size(), 1u) << "a working ammeter has nothing to repair";
        // Takes this meter off the bench before the next round places its own.
        a->realer()->removeFromParent();
    }
}

TEST_F(ElecAmpereMeterTest, PickingARangeRelabelsAndReSolves) {
    auto a = placed();
    solver.calls.clear();
    // The third value is the range's index in ascending order of full scale, 0.6, 3, 15, 100.
    // Picking them out of order, and ending on the range a new meter has, shows that each pick
    // counts, the return to the default included.
    const std::tuple<double, const char*, uint32_t> ranges[] = {
        {15, "0~15A", 2}, {3, "0~3A", 1}, {100, "0~100A", 3}, {0.6, "0~0.6A", 0}};
    for (const auto& [amperes, shown, index] : ranges) {
        a->deassignData(range(amperes));
        EXPECT_EQ(*a->label->text(), shown);
        EXPECT_EQ(a->fullScale(), amperes);
        EXPECT_EQ(a->numIndex, index);
        // Slot 4 of `numerical` mirrors numIndex and has to change along with it.
        EXPECT_EQ(a->numerical.asArray()->get(4).toNumber(), index);
    }
    EXPECT_EQ(solver.calls.size(), 4u);
}

TEST_F(ElecAmpereMeterTest, SavedRangesAndBurnsComeBackQuietly) {
    auto a = placed();
    a->deassignData(range(100));
    auto saved = a->getData();
    EXPECT_EQ(saved->get("numIndex").toNumber(), 3);
    EXPECT_EQ(saved->get("classType").toString(), "experimentalApparatus.Electricity::ElecAmpereMeter");

    auto back = placed();
    back->setData(Value(saved));
    EXPECT_EQ(*back->label->text(), "0~100A");
    EXPECT_EQ(back->numIndex, 3u);
    EXPECT_FALSE(back->isDamage);

    // The same record is used again with one key changed, so the burnt meter differs from the one
    // before by its damage alone.
    saved->set("isDamage", Value(true));
    auto burnt = placed();
    burnt->setData(Value(saved));
    EXPECT_TRUE(burnt->isDamage);
    EXPECT_TRUE(burnt->meter->movie->visible());
    EXPECT_FALSE(burnt->meter->movie->isPlaying()) << "no smoke and no sound on a restore";
    EXPECT_EQ(burnt->meter->tisi->parent(), burnt.get());
    settle();
    EXPECT_NEAR(burnt->line->rotation(), scene::utils::deg2rad(80), 1e-9);
    EXPECT_EQ(burnt->pendingBurnSolves(), 0u);

    // A damaged file's range index restores the default range.
    for (const Value& index : {Value(4), Value(-1), Value(1.5), Value("x"), Value()}) {
        SCOPED_TRACE(index.toString());
        auto bad = platform::lang::Object::make();
        bad->set("numIndex", index);
        auto c = std::make_shared<ElecAmpereMeter>();
        c->deassignData(range(15));
        EXPECT_NO_THROW(c->setData(Value(bad)));
        EXPECT_EQ(*c->label->text(), "0~0.6A");
        EXPECT_EQ(c->numIndex, 0u);
    }
}

TEST_F(ElecAmpereMeterTest, TheFirstPostTurnsItsWireEndToFiveTheSecondToFour) {
    auto a = std::make_shared<ElecAmpereMeter>();
    auto wire = std::make_shared<circuit::experimentalapparatus::electricity::ElecWire>();
    auto& end = *wire->h1_mc;
    // The end starts invisible, so the alpha of 1 below must come from bindWire.
    end.setAlpha(0);
    a->bindWire(a->bPsArr[0].get(), &end);
    EXPECT_EQ(end.currentFrame(), 5);
    EXPECT_EQ(end.alpha(), 1.0);
    a->bindWire(a->bPsArr[1].get(), &end);
    EXPECT_EQ(end.currentFrame(), 4);
}
