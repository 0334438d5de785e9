// The household lesson on the student supply's alternating output: 216 V
// through an energy meter in the main line to 15 W, 220 V lamps in parallel,
// each behind its own switch, solved by the real driver on the bench, with
// undo and redo rebuilding it. The supply changes sign on every frame; the
// meter's disc must still turn forwards in proportion to the load.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "laboratory/command/SameBench.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/FrameChanges.h"
#include "platform/lang/Array.h"

#include <cmath>
#include <string>
#include <tuple>

namespace labtest {
namespace {

namespace el = circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::BASEElectricity;

constexpr const char* SUPPLY = "experimentalApparatus.Electricity::ElecPowerStudent";
constexpr double kVolts = 216;
constexpr double kLampOhms = 220.0 * 220.0 / 15;
constexpr int kFrames = 240;

class HouseholdBench : public LabBenchFixture {
  protected:
    HouseholdBench() { seat.solver = &real; }
    ~HouseholdBench() override { seat.solver = &solver; }

    template <typename T> static T& part(const EquipmentShellPtr& shell) {
        return dynamic_cast<T&>(*shell->component());
    }
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        EquipmentShellPtr shell = add(WIRE, 0, 0);
        auto& w = part<el::ElecWire>(shell);
        for (auto [end, owner, post] : {std::tuple{w.h1_mc, a, from}, std::tuple{w.h2_mc, b, to}})
            ASSERT_TRUE(apparatustest::layWireEnd(w, *end, part<BASEElectricity>(owner), post)) << post;
    }
    // The supply's lower row at 216 V, through `main` (a kind with posts
    // "bposter0" and "bposter1") to three lamps in parallel, each behind its
    // own open switch; the power on.
    void build(const char* main) {
        supply = add(SUPPLY, 60, 120);
        meter = add((std::string("experimentalApparatus.Electricity::") + main).c_str(), 900, 80);
        for (int i = 0; i < 3; ++i) {
            switches[i] = add(SWITCH, 250 + 500 * i, 700);
            lamps[i] = add(LAMP, 350 + 500 * i, 1100);
            part<el::ElecLamp>(lamps[i]).deassignData(
                Value(platform::lang::Array::make({Value(15), Value(220)})));
        }
        wire(supply, "bposter0", meter, "bposter0");
        for (int i = 0; i < 3; ++i) {
            wire(meter, "bposter1", switches[i], "bposter0");
            wire(switches[i], "bposter1", lamps[i], "lightPoster0");
            // A supply's post takes one wire: the lamps' returns join before it.
            if (i < 2) wire(lamps[i], "lightPoster1", lamps[i + 1], "lightPoster1");
        }
        wire(lamps[2], "lightPoster1", supply, "bposter1");
        if (HasFatalFailure()) return;
        auto& s = part<el::ElecPowerStudent>(supply);
        ASSERT_EQ(s.power_mode, 1) << "wired on the alternating row";
        s.now_ro = s.rangle_arr[0] * kVolts / 240;
        s.open_jiao();
        ASSERT_EQ(s.validPower(), kVolts);
        s.power_open = true;
        s.bar1_->isBreak = false;
        s.timerHandle();
    }
    void close(int i) { part<el::ElecSinglePloeSingleThrowSwitch>(switches[i]).updata(0); }

    // The meter on the bench now (a rebuild makes a new one).
    el::ElecEnergyMeter& currentMeter() const {
        for (int i = 0; i < body->equipmentContainer->numChildren(); ++i)
            if (auto* m = dynamic_cast<el::ElecEnergyMeter*>(shellAt(i)->component().get())) return *m;
        throw std::runtime_error("no meter on the bench");
    }
    // Turns counted over `frames` frames, the mark checked inside its window
    // at each: from its rest place across the front half, hidden on the back.
    double turnsOver(int frames) {
        el::ElecEnergyMeter& m = currentMeter();
        const double before = m.lap_n;
        const double rest = m.speed_head->xx;
        for (int f = 0; f < frames; ++f) {
            driver->stage()->advanceTime(1.0 / 60);
            const double x = m.speed_head->x();
            EXPECT_GE(x, rest) << "frame " << f;
            EXPECT_LT(x, rest + 290) << "frame " << f;
            if (m.speed_head->visible()) {
                EXPECT_LE(x, rest + 145) << "frame " << f;
            }
            if (HasFailure()) return m.lap_n - before;
        }
        return m.lap_n - before;
    }
    // The turns a hand solve gives for `lit` lamps: 2000 I / 900 a frame.
    static double handTurns(int lit, int frames) { return frames * 2000 * (lit * kVolts / kLampOhms) / 900; }

    circuit::Elect_Update real;
    EquipmentShellPtr supply, meter, switches[3], lamps[3];
};

// Each of the three energy meters.
class EnergyMeterOnAlternatingSupplyTest : public HouseholdBench,
                                           public testing::WithParamInterface<const char*> {};

TEST_P(EnergyMeterOnAlternatingSupplyTest, CountsInProportionToTheLoadThroughUndoAndRedo) {
    build(GetParam());
    if (HasFatalFailure()) return;
    turnsOver(10);
    EXPECT_EQ(currentMeter().lap_n, 0) << "no lamp lit, no current";

    close(0);
    const double one = turnsOver(kFrames);
    EXPECT_NEAR(one, handTurns(1, kFrames), 0.1 * handTurns(1, kFrames));
    close(1);
    const Value twoLamps(body->getEquipmentShellDataArray());
    close(2);
    const Value threeLamps(body->getEquipmentShellDataArray());
    turnsOver(kFrames / 2);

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
        const double turns = turnsOver(kFrames);
        EXPECT_NEAR(turns / one, step.lit, 0.1 * step.lit);
        EXPECT_NEAR(turns, handTurns(step.lit, kFrames), 0.1 * handTurns(step.lit, kFrames));
    }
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
    ASSERT_GT(part<el::ElecLamp>(lamps[2]).lamp->currentFrame(), 0) << "the lamps are lit";
    const uint64_t before = platform::FrameChanges::revision();
    for (int f = 0; f < 10; ++f)
        driver->stage()->advanceTime(1.0 / 60);
    EXPECT_EQ(platform::FrameChanges::revision(), before);
    EXPECT_GT(part<el::ElecLamp>(lamps[2]).lamp->currentFrame(), 0) << "still lit";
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

INSTANTIATE_TEST_SUITE_P(Kinds, EnergyMeterOnAlternatingSupplyTest,
                         testing::Values("ElecEnergyEURO", "ElecEnergyUSA", "InlandElecEnergy"),
                         [](const testing::TestParamInfo<const char*>& info) { return info.param; });

} // namespace
} // namespace labtest
