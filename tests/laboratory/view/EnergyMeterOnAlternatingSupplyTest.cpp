// The household lesson on the student supply's alternating output: 216 V
// through an energy meter in the main line to 15 W, 220 V lamps in parallel,
// each behind its own switch, solved by the real driver on the bench, with
// undo and redo rebuilding it. The supply changes sign on every frame; the
// meter's disc must still turn forwards in proportion to the load.
#include "laboratory/command/SameBench.h"
#include "laboratory/view/HouseholdBench.h"
#include "platform/FrameChanges.h"

namespace labtest {
namespace {

constexpr int kMeterFrames = 240;

// Each of the three energy meters.
class EnergyMeterOnAlternatingSupplyTest : public HouseholdBench,
                                           public testing::WithParamInterface<const char*> {};

TEST_P(EnergyMeterOnAlternatingSupplyTest, CountsInProportionToTheLoadThroughUndoAndRedo) {
    build(GetParam());
    if (HasFatalFailure()) return;
    turnsOver(10);
    EXPECT_EQ(currentMeter().lap_n, 0) << "no lamp lit, no current";

    close(0);
    const double one = turnsOver(kMeterFrames);
    EXPECT_NEAR(one, handTurns(1, kMeterFrames), 0.1 * handTurns(1, kMeterFrames));
    close(1);
    const Value twoLamps(body->getEquipmentShellDataArray());
    close(2);
    const Value threeLamps(body->getEquipmentShellDataArray());
    turnsOver(kMeterFrames / 2);

    // Undo to two lamps lit, then redo to three: each a new bench whose meter
    // goes on turning as its lamps say.
    struct Step {
        const char* name;
        Value snapshot;
        int lit;
    };
    for (const Step& step : {Step{"undo", twoLamps, 2}, Step{"redo", threeLamps, 3}}) {
        SCOPED_TRACE(step.name);
        body->updateEquipmentContainer(step.snapshot);
        const double turns = turnsOver(kMeterFrames);
        EXPECT_NEAR(turns / one, step.lit, 0.1 * step.lit);
        EXPECT_NEAR(turns, handTurns(step.lit, kMeterFrames), 0.1 * handTurns(step.lit, kMeterFrames));
    }
}

// The bench runs on by itself: the output turns over every frame, the meter
// counts and the wires' lines settle. Nobody changed it, and the history sees
// no change to record.
TEST_P(EnergyMeterOnAlternatingSupplyTest, ABenchThatRunsOnByItselfIsTheSameBenchToTheHistory) {
    build(GetParam());
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i)
        close(i);
    turnsOver(10);
    const Value before(body->getEquipmentShellDataArray());
    // An odd count of frames: the output ends on its other half.
    ASSERT_GT(turnsOver(61), 0) << "the meter turns";
    EXPECT_TRUE(laboratory::command::SameBench::same(before, Value(body->getEquipmentShellDataArray())));
}

// The supply re-solves the bench on every frame; lamps that stay as bright
// leave the picture standing, so nothing is drawn again (the meter's own mark
// is the only thing that moves, and only while it turns).
TEST_F(HouseholdBench, LitLampsOnTheAlternatingOutputLeaveThePictureStanding) {
    // A main switch where the meter would be: nothing on the bench moves.
    build("ElecSinglePloeSingleThrowSwitch");
    if (HasFatalFailure()) return;
    part<el::ElecSinglePloeSingleThrowSwitch>(meter).updata(0);
    for (int i = 0; i < 3; ++i)
        close(i);
    for (int f = 0; f < 60; ++f)
        driver->stage()->advanceTime(1.0 / 60);
    ASSERT_TRUE(settleWires());
    ASSERT_GT(part<el::ElecLamp>(lamps[2]).lamp->currentFrame(), 0) << "the lamps are lit";
    const uint64_t before = platform::FrameChanges::revision();
    for (int f = 0; f < 10; ++f)
        driver->stage()->advanceTime(1.0 / 60);
    EXPECT_EQ(platform::FrameChanges::revision(), before);
    EXPECT_GT(part<el::ElecLamp>(lamps[2]).lamp->currentFrame(), 0) << "still lit";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnergyMeterOnAlternatingSupplyTest,
                         testing::Values("ElecEnergyEURO", "ElecEnergyUSA", "InlandElecEnergy"),
                         [](const testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
} // namespace labtest
