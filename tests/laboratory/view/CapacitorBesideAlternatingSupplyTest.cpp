// A capacitor on the bench with the student supply's alternating output
// running, solved by the real driver: the output recomputes the bench on
// every frame, and neither it nor the capacitor may spoil the other.
#include "circuit/experimentalapparatus/electricity/Capacitance.h"
#include "laboratory/view/HouseholdBench.h"

#include <cmath>

namespace labtest {
namespace {

constexpr const char* CAPACITOR = "experimentalApparatus.Electricity::Capacitance";
constexpr int kFrames = 120;
// What the 1e-6 ohm parts in a loop with a lamp take of its voltage, and
// less, is below this.
constexpr double kSeriesVolts = 1e-4;

class CapacitorBesideAlternatingSupplyTest : public HouseholdBench {
  protected:
    el::Capacitance& capacitor() const { return part<el::Capacitance>(cap); }
    // The voltage a capacitor charging from 0 towards `target` stands at after
    // `steps` steps: one every second frame, 0.01 of model time each, along
    // an exponential whose time is |target| / 5.
    static double charged(double target, int steps) {
        if (target == 0) return 0;
        return target * (1 - std::exp(-0.01 * steps / (std::fabs(target) / 5)));
    }

    EquipmentShellPtr cap;
};

// The household lamp lit through the meter, and beside it a loop of a 1.5 V
// dry cell and a capacitor: the lamp stays at the supply's voltage on every
// frame, the meter counts, and the capacitor charges as it would alone.
TEST_F(CapacitorBesideAlternatingSupplyTest, TheLampStaysLitAndTheCapacitorChargesAsAlone) {
    build("InlandElecEnergy");
    if (HasFatalFailure()) return;
    close(0);
    auto cell = add(DRY_CELL, 1500, 60);
    cap = add(CAPACITOR, 1800, 60);
    wire(cell, "bposter0", cap, "bposter0");
    wire(cap, "bposter1", cell, "bposter1");
    if (HasFatalFailure()) return;
    // The wire's drop reports the change.
    capacitor().diyChanged();
    // Behind the measuring 1 Mohm only the cell's and wires' 1e-6 ohm lie.
    EXPECT_NEAR(capacitor().Vu, 1.5, 1e-9);
    const double before = currentMeter().lap_n;
    for (int f = 1; f <= kFrames; ++f) {
        frame();
        ASSERT_NEAR(std::fabs(volts(lamps[0])), kVolts, kSeriesVolts) << "frame " << f;
        ASSERT_GT(part<el::ElecLamp>(lamps[0]).lamp->currentFrame(), 0) << "frame " << f;
        ASSERT_NEAR(capacitor().Power, charged(1.5, f / 2), 1e-9) << "frame " << f;
    }
    EXPECT_NEAR(currentMeter().lap_n - before, handTurns(1, kFrames), 0.1 * handTurns(1, kFrames));
}

// A capacitor in the alternating output's own loop with a lamp, and with or
// without a 1.5 V cell that adds to the output: the capacitor's target is
// what the cell gives (the output's halves cancel), and the lamp follows the
// output on every frame, as the capacitor passes the alternating current.
class CapacitorInTheOutputsLoopTest : public CapacitorBesideAlternatingSupplyTest,
                                      public testing::WithParamInterface<bool> {};

TEST_P(CapacitorInTheOutputsLoopTest, ItTakesTheDirectPartAndPassesTheRest) {
    const bool withCell = GetParam();
    supply = add(SUPPLY, 60, 120);
    cap = add(CAPACITOR, 900, 80);
    lamps[0] = add(LAMP, 1300, 600);
    part<el::ElecLamp>(lamps[0]).deassignData(Value(platform::lang::Array::make({Value(15), Value(220)})));
    if (withCell) {
        auto cell = add(DRY_CELL, 600, 700);
        wire(supply, "bposter0", cell, "bposter1");
        wire(cell, "bposter0", cap, "bposter0");
    } else {
        wire(supply, "bposter0", cap, "bposter0");
    }
    wire(cap, "bposter1", lamps[0], "lightPoster0");
    wire(lamps[0], "lightPoster1", supply, "bposter1");
    if (HasFatalFailure()) return;
    powerOn();
    if (HasFatalFailure()) return;
    // The cell's 1.5 V over the measuring 1 Mohm and the lamp; the solve
    // rounds in the seventh place.
    ASSERT_NEAR(capacitor().Vu, withCell ? 1.5 * 1e6 / (1e6 + kLampOhms) : 0, 1e-6);
    const double target = capacitor().Vu;
    double last = 0;
    for (int f = 1; f <= kFrames; ++f) {
        frame();
        const double c = capacitor().Power;
        ASSERT_NEAR(c, charged(target, f / 2), 1e-9) << "frame " << f;
        // The output's sign changes every frame; the cell adds to it and the
        // capacitor, behind its 0.1 ohm, takes from it.
        const double u = volts(lamps[0]);
        const double output = u > 0 ? kVolts : -kVolts;
        ASSERT_NEAR(u, (output + (withCell ? 1.5 : 0) - c) * kLampOhms / (kLampOhms + 0.1), kSeriesVolts)
            << "frame " << f;
        if (f > 1) {
            ASSERT_LT(u * last, 0) << "frame " << f << ": the sign changes";
        }
        last = u;
    }
}

INSTANTIATE_TEST_SUITE_P(Cell, CapacitorInTheOutputsLoopTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithACell" : "WithoutACell";
                         });

} // namespace
} // namespace labtest
