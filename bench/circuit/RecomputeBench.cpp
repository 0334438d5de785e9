// Whole recomputes of generated benches (two series-parallel circuits of
// stand-in and real cells, loads, the three lamp kinds, switches and an OR gate
// with about 1.3 wires per apparatus, some dangling): the change notification
// through to every result and the lamps' own callbacks, traces off; the gate
// makes every recompute a two-pass one. Prints the
// time of each stage and the allocations of a warm recompute.
#include "bench/circuit/RecomputeBench.h"

#include "bench/CollectingReporter.h"
#include "bench/circuit/HeadlessDriver.h"
#include "circuit/Elect_Update.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "shell/SingletonReset.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/circuit/GeneratedBench.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using testsupport::AllocationCounter;

constexpr double RECOMPUTE_BUDGET_MS = 0.25; // 30 apparatus and about 40 wires
// Growth from 30 to 200 apparatus as a power of the size: close to linear.
constexpr double GROWTH_EXPONENT_GOAL = 1.2;

struct Stages {
    double reset = 0, collect = 0, reduce = 0, group = 0, build = 0, solve = 0;
    double allocations = -1;
    size_t apparatus = 0, wires = 0;
};
std::map<int, Stages> gStages;

// The stand-in apparatus load their pictures into a scene driver.
struct Driver {
    Driver() { driver = bench::startHeadlessDriver(host, runtime, stage3D, 256, 256); }
    ~Driver() {
        driver.reset();
        shell::SingletonReset::resetAll();
    }
    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

void BM_Recompute(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Driver d;
    auto g = solvertest::generateBench(size, 4242 + static_cast<uint64_t>(size));
    circuit::Elect_Update solver;
    for (int i = 0; i < 5; ++i)
        solver.checkAllChanged(g->changed.get());

    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        solver.checkAllChanged(g->changed.get());
    // The function runs once per trial; the last trial's figures stand.
    Stages& out = gStages[size];
    out = Stages{};
    out.allocations = double(AllocationCounter::count() - before) / double(state.iterations());
    out.apparatus = g->apparatus;
    out.wires = g->wires;

    // The stages, timed apart so the clock reads do not weigh on the total.
    solver.setTimed(true);
    constexpr int runs = 200;
    for (int i = 0; i < runs; ++i) {
        solver.checkAllChanged(g->changed.get());
        const auto& t = solver.timings();
        out.reset += t.reset * 1e-6 / runs;
        out.collect += t.collect * 1e-6 / runs;
        out.reduce += t.reduce * 1e-6 / runs;
        out.group += t.group * 1e-6 / runs;
        out.build += t.build * 1e-6 / runs;
        out.solve += t.solve * 1e-6 / runs;
    }
    solver.setTimed(false);
}
BENCHMARK(BM_Recompute)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    // The growth is read from two sizes: one slow run of either would tilt it,
    // so each size runs five times and the medians count.
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

} // namespace

namespace bench {

void printRecomputeGoals(const std::map<std::string, double>& milliseconds) {
    auto timeOf = [&](const std::string& name) {
        return CollectingReporter::timeOf(milliseconds, name).value_or(-1.0);
    };
    for (const auto& [size, st] : gStages) {
        const double total = timeOf("BM_Recompute/" + std::to_string(size));
        std::printf("\nrecompute of %zu apparatus and %zu wires: %.3f ms", st.apparatus, st.wires, total);
        if (size == 30)
            std::printf(" (goal under %.2f ms): %s", RECOMPUTE_BUDGET_MS,
                        total >= 0 && total <= RECOMPUTE_BUDGET_MS ? "yes" : "NO");
        std::printf(
            "\n  reset %.3f, collect %.3f, reduce %.3f, group %.3f, nodes and branches %.3f, solve and "
            "results %.3f ms\n",
            st.reset, st.collect, st.reduce, st.group, st.build, st.solve);
        std::printf("  %.2f allocations per warm recompute: %s\n", st.allocations,
                    st.allocations == 0 ? "none" : "some");
    }
    const double small = timeOf("BM_Recompute/30"), large = timeOf("BM_Recompute/200");
    if (small > 0 && large > 0 && gStages.count(30) && gStages.count(200)) {
        const double exponent = std::log(large / small) /
                                std::log(double(gStages[200].apparatus) / double(gStages[30].apparatus));
        std::printf("\nrecompute growth from 30 to 200 apparatus: n^%.2f (goal at most n^%.1f): %s\n",
                    exponent, GROWTH_EXPONENT_GOAL, exponent <= GROWTH_EXPONENT_GOAL ? "yes" : "NO");
    }
}

} // namespace bench
