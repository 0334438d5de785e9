/*
 * Takes a voltmeter on a test bench through range choice, voltages from the solver, burn-out,
 * repair, saving and restoring. Two clocks matter: the runtime's milliseconds run the needle's
 * tween and the burn's delayed re-solve, while the scene juggler's seconds play the burn movie. A
 * test must advance the right one before it reads the needle or the movie. The bench's solver
 * records the calls it gets, so the list is cleared before calls are counted.
 */
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"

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
#include <limits>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecVoltmeter;
using platform::lang::Value;

namespace {

class ElecVoltmeterTest : public BenchFixture {
  protected:
    // The tween engine is global state. Resetting it before and after each test keeps a needle
    // tween left running by one meter from reaching into the next test.
    ElecVoltmeterTest() { tween::TweenEngine::reset(); }
    ~ElecVoltmeterTest() override { tween::TweenEngine::reset(); }

    std::shared_ptr<ElecVoltmeter> placed() {
        auto v = std::make_shared<ElecVoltmeter>();
        place(v);
        return v;
    }
    // Lets the needle's 0.5 s tween finish.
    void settle() { runtime.advanceTime(600); }
    // Sixty steps of 1/30 s give the juggler two seconds, enough for the burn movie to reach its
    // last frame. Advancing the runtime in settle() is separate from this.
    void playOut() {
        for (int i = 0; i < 60; ++i)
            scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    }
    // Builds a record by hand with just the two keys a test varies, so numIndex can hold values
    // that getData() would not write.
    static Value voltmeterRecord(const Value& numIndex, bool damaged) {
        auto obj = platform::lang::Object::make();
        obj->set("numIndex", numIndex);
        obj->set("isDamage", Value(damaged));
        return Value(obj);
    }
};

} // namespace

TEST_F(ElecVoltmeterTest, TheNeedleSpansAThirdBelowZeroToTheFullRange) {
    auto v = placed();
    const double a = v->maxAngle / 3;
    // Its two ends point at the scale's top corners.
    const double left = std::atan2(v->limit->y() - v->line->y(), v->limit->x() - v->line->x());
    // atan2 measures from the x axis, while a needle with rotation 0 points straight up, so a
    // quarter turn is added to each corner's angle before it is compared.
    const double right =
        std::atan2(v->limit->y() - v->line->y(), v->limit->x() + v->limit->width() - v->line->x());
    // qsR is the rotation at zero volts. The scale runs from qsR - maxAngle / 3 to qsR + maxAngle,
    // so a negative reading has a third of the positive travel.
    EXPECT_NEAR(v->qsR - a, left + M_PI / 2, 1e-12);
    EXPECT_NEAR(v->qsR + v->maxAngle, right + M_PI / 2, 1e-12);
    EXPECT_GT(a, 0);
    EXPECT_EQ(v->line->rotation(), v->qsR) << "placed at zero without a tween";
    EXPECT_EQ(*v->title->text(), "0V");
    EXPECT_EQ(*v->label->text(), "0~3V");
}

TEST_F(ElecVoltmeterTest, ReadingsPerRangeHoldAtFullScaleAndBurnBeyond) {
    struct Case {
        uint32_t option;
        double volts;
        const char* title;
        double ratio; // of the needle's travel; NaN: burnt
        double burnDegrees;
    };
    // NaN marks a burnt case. It compares unequal even to itself, so the loop has to test for it
    // with isnan.
    const double burnt = std::numeric_limits<double>::quiet_NaN();
    // A meter holds at full scale up to 1.2 times its range: 3.6 V on 3 V and 18 V on 15 V pass,
    // 3.7 V and 18.01 V burn. Below zero it burns past a third of the range, so -1.1 V and -33.4 V
    // burn. The reading is rounded to three decimals before it moves the needle: 1.23456 gives
    // 1.235 / 3.
    const Case cases[] = {
        {0, 3, "3V", 1, 0},          {0, 3.5, "3.5V", 1, 0},
        {0, 3.6, "3.6V", 1, 0},      {0, 3.7, "3.7V", burnt, 80},
        {0, -1, "-1V", -1.0 / 3, 0}, {0, -1.1, "-1.1V", burnt, -80},
        {0, 0.0004, "0V", 0, 0},     {0, 1.23456, "1.235V", 1.235 / 3, 0},
        {0, 2, "2V", 2.0 / 3, 0},    {1, 3.7, "3.7V", 0.24666666666666667, 0},
        {1, 18, "18V", 1, 0},        {1, 18.01, "18.01V", burnt, 80},
        {2, 100, "100V", 1, 0},      {2, -33.4, "-33.4V", burnt, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A burn outlasts the voltage that caused it, so each case needs a new meter.
        auto v = placed();
        v->deassignData(v->numerical.asArray()->get(c.option).get("data"));
        EXPECT_EQ(v->numIndex, c.option);
        v->setWorkPower(c.volts);
        settle();
        EXPECT_EQ(*v->title->text(), c.title);
        if (std::isnan(c.ratio)) {
            EXPECT_TRUE(v->isDamage);
            // The burnt position is an absolute rotation of 80 degrees either way, not an offset
            // from qsR.
            EXPECT_NEAR(v->line->rotation(), scene::utils::deg2rad(c.burnDegrees), 1e-9);
        } else {
            EXPECT_FALSE(v->isDamage);
            EXPECT_NEAR(v->line->rotation(), v->maxAngle * c.ratio + v->qsR, 1e-9);
        }
    }
}

TEST_F(ElecVoltmeterTest, ABurnPlaysOnceShowsTheHintAndRepairRestoresTheMeter) {
    auto v = placed();
    v->setWorkPower(5);
    EXPECT_TRUE(v->isDamage);
    EXPECT_TRUE(v->needlePart->movie->visible());
    EXPECT_TRUE(v->needlePart->movie->isPlaying());
    EXPECT_NE(v->needlePart->tisi->parent(), v.get());
    EXPECT_EQ(v->pendingBurnSolves(), 1u);
    // The re-solve is not made inside setWorkPower. It arrives once the runtime advances, so the
    // list is emptied first and read after 10 ms.
    solver.calls.clear();
    runtime.advanceTime(10);
    EXPECT_EQ(solver.calls.size(), 1u) << "the burn-out's own re-solve";

    // The solver's reset value comes in: the needle returns, no second burn.
    v->setWorkPower(0);
    // -20 V is far past the -1 V limit, yet a meter that is already burnt ignores it and the count
    // stays at 1.
    v->setWorkPower(-20);
    EXPECT_EQ(v->pendingBurnSolves(), 1u);
    playOut();
    const int32_t last = v->needlePart->movie->numFrames() - 1;
    EXPECT_EQ(v->needlePart->movie->currentFrame(), last);
    EXPECT_EQ(v->needlePart->tisi->parent(), v.get());
    EXPECT_EQ(v->getChildIndex(v->needlePart->tisi.get()), v->numChildren() - 1) << "the hint is on top";

    solver.calls.clear();
    // Repair undoes each part of the burn: the flag, the hint and the movie, which is hidden and
    // rewound so that it can play again. Its re-solve is made at once, without the runtime
    // advancing.
    v->repairE();
    EXPECT_FALSE(v->isDamage);
    EXPECT_NE(v->needlePart->tisi->parent(), v.get());
    EXPECT_FALSE(v->needlePart->movie->visible());
    EXPECT_EQ(v->needlePart->movie->currentFrame(), 0);
    EXPECT_EQ(solver.calls.size(), 1u);
    v->repairE();
    EXPECT_EQ(solver.calls.size(), 1u) << "a working meter has nothing to repair";
    v->setWorkPower(1.5);
    settle();
    EXPECT_NEAR(v->line->rotation(), v->maxAngle * 0.5 + v->qsR, 1e-9);
}

TEST_F(ElecVoltmeterTest, RecordsKeepTheRangeAndABurntOneRestoresSilentlyWithItsHint) {
    auto v = placed();
    v->deassignData(v->numerical.asArray()->get(2).get("data"));
    // 200 V is beyond the 120 V that the 100 V range bears, so the record is taken from a burnt
    // meter.
    v->setWorkPower(200);
    auto saved = v->getData();
    EXPECT_EQ(saved->get("numIndex").toNumber(), 2);
    EXPECT_TRUE(saved->get("isDamage").toBoolean());

    auto restored = placed();
    restored->setData(Value(saved));
    EXPECT_EQ(restored->powerV, 100);
    EXPECT_EQ(*restored->label->text(), "0~100V");
    EXPECT_TRUE(restored->isDamage);
    EXPECT_EQ(restored->needlePart->tisi->parent(), restored.get()) << "at once";
    EXPECT_TRUE(restored->needlePart->movie->visible());
    EXPECT_FALSE(restored->needlePart->movie->isPlaying());
    EXPECT_EQ(restored->needlePart->movie->currentFrame(), 0);
    // The hint and the movie's first frame are there at once, but the needle still has to travel
    // to its burnt position.
    settle();
    EXPECT_NEAR(restored->line->rotation(), scene::utils::deg2rad(80), 1e-9);

    // Indexes a file may hold that are no option restore option 0.
    for (const Value& index : {Value(3), Value(-1), Value(1.5), Value("x"), Value()}) {
        auto odd = placed();
        // Starting from option 1 makes the fallback visible: a meter that ignored the bad index
        // would stay on 1 instead of going to 0.
        odd->deassignData(odd->numerical.asArray()->get(1).get("data"));
        EXPECT_NO_THROW(odd->setData(voltmeterRecord(index, false)));
        EXPECT_EQ(odd->numIndex, 0u);
        EXPECT_EQ(odd->powerV, 3);
        EXPECT_FALSE(odd->isDamage);
    }
}

TEST_F(ElecVoltmeterTest, TheFirstPostTurnsItsWireEndToFiveTheOtherToFour) {
    auto v = placed();
    auto wire = std::make_shared<circuit::experimentalapparatus::electricity::ElecWire>();
    auto& end = *wire->h1_mc;
    // The end starts out invisible so that the test can see bindWire show it again. The same end
    // is then given to the second post, which replaces frame 5 with frame 4.
    end.setAlpha(0);
    v->bindWire(v->bPsArr[0].get(), &end);
    EXPECT_EQ(end.currentFrame(), 5);
    EXPECT_EQ(end.alpha(), 1);
    v->bindWire(v->bPsArr[1].get(), &end);
    EXPECT_EQ(end.currentFrame(), 4);
}
