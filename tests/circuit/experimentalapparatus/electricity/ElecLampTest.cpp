/*
 * Pins down the bare lamp: its ratings, its brightness scale, burning and repair, saved records,
 * and being dropped into a holder. Two clocks matter here. The scene juggler plays the burst,
 * while the fixture's runtime fires the delayed solve that a burn schedules, so advancing one does
 * not move the other. Most tests only record solve requests; one forwards them to a real
 * Elect_Update to see the burnt lamp leave the circuit.
 */
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/interfaces/ILampHolder.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"

#include "support/circuit/SolverStandIns.h"

#include <cmath>
#include <limits>

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::lang::Value;

namespace {

class ElecLampTest : public BenchFixture {
  protected:
    // Plays the juggler's clips far enough to finish any burn animation.
    void playOut() {
        // Two seconds in steps of 1/30 s, fine enough for the clips to advance frame by frame
        // instead of in one jump.
        for (int i = 0; i < 60; ++i)
            scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    }
};

// A stand-in empty holder: a box the lamp can overlap, recording what it took.
class HolderStandIn : public BASEElectricity, public circuit::experimentalapparatus::interfaces::ILampHolder {
  public:
    explicit HolderStandIn(bool answer) : answer(answer) {
        setCategory("ElecLampHolder");
        addChild(std::make_shared<scene::display::Quad>(200, 100));
    }
    // Each offer is recorded whatever the answer, so a test can tell a holder that refused from
    // one that was not asked.
    Value bindLamp(uint32_t numIndex, const Value&) override {
        taken.push_back(numIndex);
        return Value(answer);
    }
    bool answer;
    std::vector<uint32_t> taken;
};

// Builds the watts and volts pair in the shape of an option's "data" entry.
Value ratingOf(double watts, double volts) {
    return Value(platform::lang::Array::make({Value(watts), Value(volts)}));
}

} // namespace

TEST_F(ElecLampTest, RatingsSetLabelResistanceAndIndex) {
    struct Case {
        double watts, volts;
        const char* label;
        double ohms;
    };
    // The ohms are volts squared over watts, as in 3 * 3 / 2.5 = 3.6. Two options share 3.6 ohms,
    // so resistance alone cannot identify a rating.
    const Case cases[] = {{0.75, 2.5, "0.75W,2.5V", 2.5 * 2.5 / 0.75},
                          {2.5, 3, "2.5W,3V", 3.6},
                          {5, 3, "5W,3V", 1.8},
                          {10, 6, "10W,6V", 3.6},
                          {25, 36, "25W,36V", 51.84},
                          {15, 220, "15W,220V", 220.0 * 220 / 15},
                          {100, 220, "100W,220V", 484}};
    auto lamp = std::make_shared<ElecLamp>();
    EXPECT_EQ(lamp->kind(), ApparatusKind::ElecLamp);
    EXPECT_EQ(*lamp->label->text(), "0.75W,2.5V");
    EXPECT_EQ(lamp->numIndex, 0u);
    EXPECT_TRUE(lamp->declaresField(circuit::experimentalapparatus::BASEElectricity::Field::myR));
    EXPECT_TRUE(lamp->posterMember("lightPoster0").sprite);
    for (uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(cases[i].label);
        // Only watts and volts go in, in a newly made array, so numIndex has to be found by
        // comparing values with the option list.
        lamp->deassignData(ratingOf(cases[i].watts, cases[i].volts));
        EXPECT_EQ(*lamp->label->text(), cases[i].label);
        EXPECT_NEAR(lamp->myR, cases[i].ohms, 1e-9);
        // The generic field lookup must give the same number as the member.
        EXPECT_EQ(lamp->field(circuit::experimentalapparatus::BASEElectricity::Field::myR), lamp->myR);
        EXPECT_EQ(lamp->numIndex, i);
    }
}

TEST_F(ElecLampTest, BrightnessFramesFollowTheRatioAndIgnoreTheSign) {
    auto lamp = std::make_shared<ElecLamp>();
    place(lamp);
    ASSERT_EQ(lamp->lamp->numFrames(), 10);
    // Against the rated 2.5 V, half voltage gives frame 3, full voltage frame 7 and 3 V, a ratio
    // of 1.2, the last frame 9. NaN falls back to the dark frame, and even 3 V does not burn the
    // lamp.
    const std::pair<double, int32_t> cases[] = {
        {3.0, 9}, {-3.0, 9}, {2.5, 7},  {-2.5, 7},
        {0.3, 0}, {0.0, 0},  {1.25, 3}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& [volts, frame] : cases) {
        SCOPED_TRACE(volts);
        lamp->setWorkPower(volts);
        EXPECT_EQ(lamp->lamp->currentFrame(), frame);
        EXPECT_FALSE(lamp->isDamage);
    }
}

TEST_F(ElecLampTest, AboveTheThresholdItBurnsStaysDeafAndIsLeftOutOfTheNextSolve) {
    auto lamp = std::make_shared<ElecLamp>();
    place(lamp);
    lamp->getData(); // the bench's first snapshot
    // Just past the 3 V that the lamp still bears, so this fixes the limit from above.
    lamp->setWorkPower(3.01);
    EXPECT_TRUE(lamp->isDamage);
    EXPECT_FALSE(lamp->lamp->visible());
    EXPECT_EQ(lamp->animation->parent(), lamp.get());
    EXPECT_TRUE(lamp->animation->isPlaying());
    EXPECT_EQ(lamp->pendingBurnSolves(), 1u);

    // Requests made so far are dropped, so that what is counted next comes from the timer alone.
    solver.calls.clear();
    // A harmless voltage would light a working lamp; a burnt one keeps its bulb hidden and asks
    // for nothing.
    lamp->setWorkPower(1.0);
    EXPECT_FALSE(lamp->lamp->visible());
    EXPECT_TRUE(solver.calls.empty()) << "the re-solve waits for its timer";
    // This moves the timer clock only; the burst stays where it is until playOut.
    runtime.advanceTime(10);
    ASSERT_EQ(solver.calls.size(), 1u);
    EXPECT_EQ(solver.calls[0], lamp.get());

    playOut();
    EXPECT_EQ(lamp->animation->currentFrame(), lamp->animation->numFrames() - 1);
    EXPECT_EQ(lamp->tisi->parent(), lamp.get()) << "the tap hint shows once the burst is over";

    // Repair undoes each visible trace of the burn, and the next voltage is obeyed again.
    lamp->repairE();
    EXPECT_FALSE(lamp->isDamage);
    EXPECT_TRUE(lamp->lamp->visible());
    EXPECT_EQ(lamp->tisi->parent(), nullptr);
    EXPECT_EQ(lamp->animation->parent(), nullptr);
    lamp->setWorkPower(2.5);
    EXPECT_EQ(lamp->lamp->currentFrame(), 7);
}

TEST_F(ElecLampTest, TheSolveItsBurstSchedulesLeavesItOut) {
    circuit::Elect_Update real;
    // From here on each solve request runs the real solver at once, inside the call that made it.
    solver.onSolve = [&](BASEElectricity* changed) { real.checkAllChanged(changed); };
    auto cell = std::make_shared<circuit::experimentalapparatus::electricity::Battery>();
    auto lamp = std::make_shared<ElecLamp>();
    place(cell);
    place(lamp, 300, 0);
    auto wire = [&](Terminal& a, Terminal& b) {
        auto w = std::make_shared<solvertest::StandIn>(ApparatusKind::ElecWire,
                                                       std::initializer_list<const char*>{"h1_mc", "h2_mc"});
        place(w);
        solvertest::join(a, w->t("h1_mc"));
        solvertest::join(b, w->t("h2_mc"));
    };
    // The two wires close a single loop from the cell through the lamp and back, which is the one
    // branch counted below.
    wire(*cell->bposter0->bindinger.lock(), *lamp->lightPoster0->bindinger.lock());
    wire(*lamp->lightPoster1->bindinger.lock(), *cell->bposter1->bindinger.lock());
    // The new rating triggers a solve, and that solve hands the lamp 2.4 times its rated voltage,
    // so the burn happens while the solver is still at work.
    cell->deassignData(cell->numerical.asArray()->get(1).get("data")); // 6 V on a 2.5 V lamp
    EXPECT_TRUE(lamp->isDamage);
    EXPECT_EQ(real.node_branch_count(), 1u) << "the solve that burnt it still had it";
    // The burnt lamp was the only path between the poles, so without it no branch remains.
    runtime.advanceTime(10);
    EXPECT_EQ(real.node_branch_count(), 0u) << "the delayed solve runs without it";
    // The hook refers to the local solver and must not outlive it.
    solver.onSolve = nullptr;
}

TEST_F(ElecLampTest, ALampWithoutARecordBurnsLikeAFreshOneAndARestoredBurntOneSilently) {
    auto fresh = std::make_shared<ElecLamp>();
    place(fresh);
    // Confirms the starting point: nothing has been saved or restored, so the burn has no record
    // to consult.
    ASSERT_TRUE(fresh->objectData.isNullish());
    EXPECT_NO_THROW(fresh->setWorkPower(10));
    EXPECT_TRUE(fresh->isDamage);
    EXPECT_TRUE(fresh->animation->isPlaying());

    auto burnt = std::make_shared<ElecLamp>();
    place(burnt);
    burnt->setWorkPower(10);
    // Recorded while the burst plays, it is recorded where the burst stops.
    EXPECT_EQ(burnt->getData()->get("animationCurrentFrame").toInt32(), burnt->animation->numFrames() - 1);
    playOut();
    auto saved = burnt->getData();
    EXPECT_TRUE(saved->get("isDamage").toBoolean());
    EXPECT_FALSE(saved->get("lampVisible").toBoolean());
    EXPECT_TRUE(saved->get("containsAnimation").toBoolean());

    auto restored = std::make_shared<ElecLamp>();
    // Placed before the restore, so the burst clip can be checked as a child of a lamp that stands
    // on the bench.
    place(restored);
    restored->setData(Value(saved));
    // The flag stays unset, so this lamp still listens to voltages, which the second burn below
    // depends on.
    EXPECT_FALSE(restored->isDamage) << "a restored burnt lamp looks burnt but is not marked damaged";
    EXPECT_FALSE(restored->lamp->visible());
    EXPECT_EQ(restored->animation->parent(), restored.get());
    const int32_t last = restored->animation->numFrames() - 1;
    EXPECT_EQ(restored->animation->currentFrame(), last);
    // Its own record is the one it came from: a history step of it changes nothing.
    EXPECT_TRUE(restored->getData()->get("isDamage").toBoolean());
    // The record already marks the lamp as burnt, so this burn sets the flag but leaves the clip
    // on its last frame instead of playing it over.
    restored->setWorkPower(10);
    EXPECT_TRUE(restored->isDamage);
    EXPECT_EQ(restored->animation->currentFrame(), last) << "burns again without restarting the burst";
    playOut();
    EXPECT_EQ(restored->animation->currentFrame(), last);
}

TEST_F(ElecLampTest, AnUnusableSavedRatingRestoresTheDefault) {
    // Past the seven options, negative, not a number, and a value that was not set.
    for (const Value& index : {Value(9), Value(-2), Value("x"), Value()}) {
        auto lamp = std::make_shared<ElecLamp>();
        // Begins at the last option so that a return to option 0 is visible.
        lamp->deassignData(ratingOf(100, 220));
        auto obj = platform::lang::Object::make();
        obj->set("numIndex", index);
        // The frame number is taken from the record as well, and setData must accept this one
        // without throwing.
        obj->set("animationCurrentFrame", Value(99));
        EXPECT_NO_THROW(lamp->setData(Value(obj)));
        EXPECT_EQ(*lamp->label->text(), "0.75W,2.5V");
        EXPECT_EQ(lamp->numIndex, 0u);
    }
}

TEST_F(ElecLampTest, OnlyTheFirstPostTurnsItsWireEnd) {
    auto lamp = std::make_shared<ElecLamp>();
    auto wire = std::make_shared<ElecWire>();
    auto& end = *wire->h1_mc;
    // Frame 0 is neither of the turned frames, so an untouched end can be told from a turned one.
    end.setCurrentFrame(0);
    lamp->bindWire(lamp->bPsArr[1].get(), &end);
    EXPECT_EQ(end.currentFrame(), 0);
    lamp->bindWire(lamp->bPsArr[0].get(), &end);
    EXPECT_EQ(end.currentFrame(), 5);
    EXPECT_EQ(end.alpha(), 1.0);
}

TEST_F(ElecLampTest, ADroppedLampGoesIntoTheTopMostOverlappingHolderOnly) {
    auto lower = std::make_shared<HolderStandIn>(true);
    auto upper = std::make_shared<HolderStandIn>(false);
    auto lamp = std::make_shared<ElecLamp>();
    // The holder placed later lies on top. They cover x from 0 to 200 and from 20 to 220, so they
    // overlap widely.
    place(lower, 0, 0);
    place(upper, 20, 0);
    place(lamp, 400, 400);
    EXPECT_FALSE(lamp->bindEquipment()) << "no holder under it";

    lamp->deassignData(ratingOf(10, 6));
    // At 40, 20 the lamp lies over both holders.
    lamp->realer()->setX(40);
    lamp->realer()->setY(20);
    EXPECT_FALSE(lamp->bindEquipment()) << "the top-most answers, and only it is asked";
    // The offer carries the option index, 3 for 10W,6V. The lower holder would have said yes, so
    // its empty list shows that a refusal is not passed down.
    EXPECT_EQ(upper->taken, std::vector<uint32_t>{3});
    EXPECT_TRUE(lower->taken.empty());

    // With the same position and a willing holder on top the drop succeeds, so the answer alone
    // decided the earlier result.
    upper->answer = true;
    EXPECT_TRUE(lamp->bindEquipment());
}
