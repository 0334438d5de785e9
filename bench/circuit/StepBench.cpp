// The steps that re-solve on every frame, on a bench of the real apparatus
// kinds: the student supply wired for alternating output (each frame flips its
// output and recomputes the whole bench) and a capacitor's charging step (which
// re-solves its own group). About 30 apparatus and 40 wires in two circuits,
// with lone apparatus and dangling wires beside them.
#include "bench/circuit/StepBench.h"

#include "bench/circuit/HeadlessDriver.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/Capacitance.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/circuit/SolverStandIns.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace el = circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::EABasePtr;
using el::Terminal;
using platform::lang::Value;
using testsupport::AllocationCounter;

constexpr double STEP_BUDGET_MS = 1.0; // 6% of a 60 Hz frame

// A whole headless world for one call of a benchmark function: the constructor starts the driver,
// builds the bench, switches the supply on and warms everything up, so a benchmark can step it at
// once. The members' declaration order matters, as they are destroyed in reverse.
struct StepBench {
    // With ammeters every step also swings their needles.
    explicit StepBench(bool withAmmeters) : ammeters(withAmmeters) {
        driver = bench::startHeadlessDriver(host, runtime, stage3D, 1024, 768);
        tween::TweenEngine::reset();
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        // The bench keeps a plain pointer to the solver. The solver is declared before the bench,
        // so it is still there when the bench member is released.
        bench->solver = &solver;
        driver->stage()->addChild(bench);
        build();
    }
    // The bench leaves the stage while the driver still exists. Tweens and singletons are reset
    // after the driver is gone, so the next StepBench in this process starts from fresh shared
    // state.
    ~StepBench() {
        bench->removeFromParent();
        driver.reset();
        tween::TweenEngine::reset();
        shell::SingletonReset::resetAll();
    }

    template <typename T> std::shared_ptr<T> add() {
        auto apparatus = std::make_shared<T>();
        // Places fill a grid of 20 columns, 40 apart, with rows 300 apart. For count 23 the column
        // is 3 and the integer division gives row 1, so the place is (120, 300).
        solvertest::place(bench, apparatus, 40.0 * static_cast<double>(count % 20),
                          300.0 * static_cast<double>(count / 20));
        ++count;
        return apparatus;
    }
    std::shared_ptr<el::ElecWire> wire(Terminal& a, Terminal* b) {
        auto w = add<el::ElecWire>();
        // Adding the wire counted it as an apparatus; this takes it back, so wires do not use up
        // the 30 apparatus that build() fills to. The next apparatus then gets the same grid place
        // as this wire.
        --count;
        ++wires;
        solvertest::join(a, *w->h1_mc->bindinger.lock());
        // A null `b` leaves the second end loose, which is how the dangling wires are made.
        if (b) solvertest::join(*b, *w->h2_mc->bindinger.lock());
        return w;
    }
    // Without ammeters a lamp stands in, so both variants have the same number of apparatus and
    // wires and their times compare. The result is a plain pointer whose shared_ptr ends here, so
    // callers rely on the bench keeping what was placed on it.
    BASEElectricity* meter() {
        if (ammeters) return add<el::ElecAmpereMeter>().get();
        return lamp().get();
    }
    std::shared_ptr<el::ElecLamp> lamp() {
        auto l = add<el::ElecLamp>();
        l->deassignData(Value(platform::lang::Array::make({Value(100), Value(220)})));
        return l;
    }
    // From `point` through each element in series, every third one with a lamp
    // beside it; returns the chain's far end.
    Terminal* chain(Terminal* point, const std::vector<BASEElectricity*>& elements) {
        // Elements at odd indexes get a lamp in parallel, joined by two more wires. Seven elements
        // thus take 7 wires in series plus 3 x 2 for the lamps beside indexes 1, 3 and 5: 13 wires
        // and 3 extra apparatus.
        for (size_t i = 0; i < elements.size(); ++i) {
            BASEElectricity* e = elements[i];
            wire(*point, e->bPsArr[0].get());
            if (i % 2 == 1) {
                auto beside = lamp();
                wire(*point, beside->bPsArr[0].get());
                wire(*beside->bPsArr[1], e->bPsArr[1].get());
            }
            // The far terminal becomes the start of the next link. With no elements the loop does
            // nothing and the caller gets its own starting point back.
            point = e->bPsArr[1].get();
        }
        return point;
    }

    void build() {
        // The alternating circuit: the supply's lower row through meters and lamps.
        supply = add<el::ElecPowerStudent>();
        // Evaluated left to right, this is a tenth of the first entry. Writing 24 / 240 in
        // brackets would be an integer division and give 0.
        supply->now_ro = supply->rangle_arr[0] * 24 / 240;
        Terminal* plus = supply->bPsArr[0].get();
        Terminal* minus = supply->bPsArr[1].get();
        // A braced list is evaluated left to right, so the apparatus are created, and get their
        // grid places, in the order written.
        std::vector<BASEElectricity*> ac = {meter(),      lamp().get(),
                                            lamp().get(), add<el::ElecEnergyEURO>().get(),
                                            lamp().get(), add<el::ElecEnergyUSA>().get(),
                                            lamp().get()};
        // The chain starts at the terminal qie() returns for the group of `plus`, and the next
        // line closes the loop at the one for `minus`. So far there are 11 apparatus and 14 wires.
        Terminal* end = chain(supply->qie(supply->get_group(plus), plus), ac);
        wire(*supply->qie(supply->get_group(minus), minus), end);

        // The direct circuit: a battery charging a capacitor through lamps and a meter.
        auto battery = add<el::Battery>();
        capacitor = add<el::Capacitance>();
        std::vector<BASEElectricity*> dc = {lamp().get(),    meter(),      lamp().get(),
                                            capacitor.get(), lamp().get(), add<el::ElecEnergyEURO>().get()};
        // The chain is laid first and its end is then wired to the battery's other terminal. The
        // capacitor is at index 3, so it has a lamp in parallel. The totals are now 21 apparatus
        // and 27 wires.
        wire(*chain(battery->bPsArr[0].get(), dc), battery->bPsArr[1].get());

        // Beside them: lone apparatus, some with a wire hanging off.
        std::shared_ptr<el::DryBattery> cells[3];
        for (auto& cell : cells)
            cell = add<el::DryBattery>();
        // Three cells in a row with the last wire loose: they are connected, but there is no
        // closed loop for a current.
        wire(*cells[0]->bPsArr[1], cells[1]->bPsArr[0].get());
        wire(*cells[1]->bPsArr[1], cells[2]->bPsArr[0].get());
        wire(*cells[2]->bPsArr[1], nullptr);
        wire(*lamp()->bPsArr[0], nullptr);
        add<el::Capacitance>();
        wire(*meter()->bPsArr[1], nullptr);
        add<el::ElecEnergyUSA>();
        // The count is 28 here, so two more lamps are added, each with a loose wire. That makes 30
        // apparatus and 34 wires; changing the parts above shifts both figures.
        while (count < 30)
            wire(*lamp()->bPsArr[1], nullptr);
        // Wires on live posts with their other end loose.
        wire(*supply->bPsArr[0], nullptr);
        // The six loose wires of this block, two each on the supply, the capacitor and the
        // battery, bring the total from 34 to 40.
        wire(*capacitor->bPsArr[1], nullptr);
        wire(*battery->bPsArr[0], nullptr);
        wire(*battery->bPsArr[1], nullptr);
        wire(*capacitor->bPsArr[0], nullptr);
        wire(*supply->bPsArr[1], nullptr);

        // Power on, then warm up: every buffer of the solver and the tweens grown.
        supply->power_open = true;
        supply->bar1_->isBreak = false;
        // Called after the two fields are written directly, so that the change is taken up with
        // both already set.
        supply->diyChanged();
        for (int i = 0; i < 20; ++i)
            frame();
    }
    void frame() {
        // The stage counts in seconds and the runtime in milliseconds. The runtime gets 16 ms
        // against the stage's 16.67, so it falls about 13 ms behind over the 20 warm-up frames.
        driver->stage()->advanceTime(1.0 / 60);
        runtime.advanceTime(16);
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    circuit::Elect_Update solver;
    std::shared_ptr<solvertest::ShellBench> bench = std::make_shared<solvertest::ShellBench>();
    std::shared_ptr<el::ElecPowerStudent> supply;
    std::shared_ptr<el::Capacitance> capacitor;
    // Set in the initializer list, before the constructor body calls build(), because meter()
    // reads it there.
    bool ammeters;
    int count = 0;
    int wires = 0;
};

// Copied out of the StepBench, which is destroyed when its benchmark function returns, long before
// printStepGoals runs.
struct StepFigures {
    double allocations = -1;
    int apparatus = 0, wires = 0;
};
std::map<std::string, StepFigures> gFigures;

// Ten untimed steps come first so that buffers which grow on first use do not count. Allocations
// are then averaged over the timed steps: 1000 over 500 steps is 2.00. The library may call a
// benchmark function several times while it settles the iteration count; each call overwrites the
// entry, so the last one stands.
void measureStep(benchmark::State& state, const std::string& name, StepBench& b,
                 const std::function<void()>& step) {
    for (int i = 0; i < 10; ++i)
        step();
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        step();
    gFigures[name] = {double(AllocationCounter::count() - before) / double(state.iterations()), b.count,
                      b.wires};
}

// Rebuilds the name the library gives the run, such as BM_CapacitorStep/ammeters:1, so the figures
// here and the reporter's times can be matched.
std::string runName(const char* name, const benchmark::State& state) {
    return std::string(name) + "/ammeters:" + std::to_string(state.range(0));
}

void BM_SupplyAlternatingStep(benchmark::State& state) {
    StepBench b(state.range(0) != 0);
    // Without this check, a supply that is not stepping in the alternating mode would be timed as
    // if it were.
    if (!b.supply->stepping() || b.supply->power_mode != 1)
        state.SkipWithError("the supply does not alternate");
    // The timer handler is called directly, so the time is that of the step alone, without waiting
    // for a timer or drawing a frame.
    measureStep(state, runName("BM_SupplyAlternatingStep", state), b, [&] { b.supply->timerHandle(); });
}
// ArgName and UseRealTime both become part of the run name, giving
// BM_SupplyAlternatingStep/ammeters:1/real_time. runName() and printStepGoals() depend on that
// form.
BENCHMARK(BM_SupplyAlternatingStep)
    ->ArgName("ammeters")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CapacitorStep(benchmark::State& state) {
    StepBench b(state.range(0) != 0);
    auto& c = *b.capacitor;
    measureStep(state, runName("BM_CapacitorStep", state), b, [&] {
        // Kept far from its target, so every step re-solves.
        c.time_ = 0;
        c.numInd_ = 1;
        c.enterFrameHandle(nullptr);
    });
}
BENCHMARK(BM_CapacitorStep)
    ->ArgName("ammeters")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

namespace bench {

void printStepGoals(const std::map<std::string, double>& milliseconds) {
    for (const auto& [name, f] : gFigures) {
        const auto run = milliseconds.find(name + "/real_time");
        // A run with no recorded time shows as -1, and the `ms >= 0` test below makes it print NO
        // instead of passing as a very fast one.
        const double ms = run == milliseconds.end() ? -1 : run->second;
        std::printf("\n%s on %d apparatus and %d wires: %.3f ms (goal under %.1f ms): %s\n", name.c_str(),
                    f.apparatus, f.wires, ms, STEP_BUDGET_MS, ms >= 0 && ms < STEP_BUDGET_MS ? "yes" : "NO");
        std::printf("  %.2f allocations per step once warm\n", f.allocations);
    }
}

} // namespace bench
