// Wires on the bench, on a real headless GL context (llvmpipe without a GPU):
// 100 wires bound between 50 stand-in apparatus. A frame in which every wire
// redraws (as after a restore), a frame at rest, and the redraw alone with its
// allocations once warm.
#include "bench/CollectingReporter.h"
#include "bench/circuit/HeadlessDriver.h"
#include "bench/circuit/PanStepBench.h"
#include "bench/circuit/RecomputeBench.h"
#include "bench/circuit/StepBench.h"
#include "circuit/CircuitClasses.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/Trace.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "shell/SingletonReset.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/circuit/SolverStandIns.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::EABasePtr;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;
using platform::lang::Value;
using testsupport::AllocationCounter;

// The bench makes half as many apparatus as wires, two wires leaving each, so this must stay even.
// The labels in gAllocations spell out 100 by hand.
constexpr int WIRES = 100;
constexpr double FRAME_BUDGET_MS = 8.0;

// A stand-in apparatus with two posts 60 units apart.
class Posts : public BASEElectricity {
  public:
    // The posts sit at (20, 20) and (80, 20). Bench::bind works out the same places from the
    // post's index, so the two must change together.
    Posts() {
        for (int i = 0; i < 2; ++i) {
            auto sprite = std::make_shared<circuit::experimentalapparatus::utils::DynamicSprite>();
            sprite->setName("bposter" + std::to_string(i));
            sprite->setX(20 + 60 * i);
            sprite->setY(20);
            addChild(sprite);
            sprite->bindinger = addBinPoster(sprite, sprite->name());
        }
    }
};

// Each benchmark builds its own bench before its timed loop, so start-up and the settling of the
// wires stay out of the figures.
struct Bench {
    Bench() {
        driver = bench::startHeadlessDriver(host, runtime, stage3D, 1024, 768);
        driver->stage()->addChild(bench);
        std::vector<std::shared_ptr<Posts>> apparatus;
        for (int i = 0; i < WIRES / 2; ++i) {
            auto a = std::make_shared<Posts>();
            apparatus.push_back(a);
            // Five rows of ten: apparatus 23 stands in column 3 of row 2, at (325, 340).
            add(a, 40 + (i % 10) * 95, 60 + (i / 10) * 140);
        }
        // Each wire joins a post to the matching post of the apparatus below it.
        for (int i = 0; i < WIRES; ++i) {
            auto w = std::make_shared<ElecWire>();
            add(w, 0, 0);
            const auto& from = apparatus[static_cast<size_t>(i / 2)];
            // Ten further on is one row down, and the remainder wraps the last row to the first:
            // wires 0 and 1 run from apparatus 0 to 10, wires 98 and 99 from 49 to 9.
            const auto& to = apparatus[static_cast<size_t>((i / 2 + 10) % (WIRES / 2))];
            bind(*w, *w->h1_mc, *from, i % 2);
            bind(*w, *w->h2_mc, *to, i % 2);
            wires.push_back(w);
        }
        // Every picture uploaded and every wire come to rest between its posts.
        for (int i = 0; i < 1000 && std::any_of(wires.begin(), wires.end(),
                                                [](const auto& w) { return w->redrawCycleRunning(); });
             ++i)
            frame();
    }
    // The bench leaves the stage while the driver still lives, and the singletons are reset last,
    // so the next benchmark's bench does not inherit this one's.
    ~Bench() {
        bench->removeFromParent();
        wires.clear();
        driver.reset();
        shell::SingletonReset::resetAll();
    }
    void add(const EABasePtr& apparatus, double x, double y) { solvertest::place(bench, apparatus, x, y); }
    // Drops a wire end on a post's centre by way of stage coordinates, then has the end look for a
    // post near it. Both the wire and the apparatus must already be placed, or the conversion
    // would use the wrong positions.
    static void bind(ElecWire& w, circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                     const BASEElectricity& a, int post) {
        const Point g = a.localToGlobal(Point(20 + 60 * post, 20));
        const Point local = w.globalToLocal(g);
        end.setX(local.x);
        end.setY(local.y);
        end.bindinger.lock()->nearToBinding();
    }
    // One whole frame: the enter-frame broadcast, the render and the present.
    void frame() { driver->nextFrame(); }
    // A running total since the wires were made, so callers compare two readings.
    uint64_t draws() const {
        uint64_t n = 0;
        for (const auto& w : wires)
            n += w->drawCount();
        return n;
    }

    // The clock and the host are declared before what is started on them, so they are destroyed
    // after it.
    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<solvertest::ShellBench> bench = std::make_shared<solvertest::ShellBench>();
    std::vector<std::shared_ptr<ElecWire>> wires;
};

std::map<std::string, double> gMilliseconds;
// Keyed by the text main prints. The library may call a benchmark several times while it seeks an
// iteration count; each call overwrites the last figure.
std::map<std::string, double> gAllocations;
// Below zero until BM_FrameAtRest has run, so a filtered run prints no line for it.
double gRestDraws = -1;

void BM_FrameAllWiresRedraw(benchmark::State& state) {
    Bench b;
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state) {
        // The wires have come to rest by now, so each is stepped by hand to force its redraw.
        for (const auto& w : b.wires)
            w->onEnterFrame();
        b.frame();
    }
    gAllocations["frame with 100 redraws (draw and upload)"] =
        double(AllocationCounter::count() - before) / double(state.iterations());
}
// UseRealTime adds "/real_time" to the run's name, which main's lookup relies on.
BENCHMARK(BM_FrameAllWiresRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameAtRest(benchmark::State& state) {
    Bench b;
    const uint64_t drawsBefore = b.draws();
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        b.frame();
    // An average: 5 redraws over 1000 frames give 0.005.
    gRestDraws = double(b.draws() - drawsBefore) / double(state.iterations());
    gAllocations["frame at rest"] = double(AllocationCounter::count() - before) / double(state.iterations());
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wire's own part of a redraw: the chain step and the stroke path, 100 wires.
void BM_RedrawPathsOnly(benchmark::State& state) {
    Bench b;
    // One untimed pass first, so that buffers grown by it are not counted below. No frame is drawn
    // here, which keeps rendering and upload out.
    for (const auto& w : b.wires)
        w->onEnterFrame();
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        for (const auto& w : b.wires)
            w->onEnterFrame();
    gAllocations["redraw of 100 wire paths"] =
        double(AllocationCounter::count() - before) / double(state.iterations());
}
BENCHMARK(BM_RedrawPathsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The goal lines and the tables only: the apparatus's loading traces stay out.
    platform::setTraceOutput([](std::string_view) {});
    circuit::registerCircuitClasses();
    benchmark::Initialize(&argc, argv);
    // The reporter fills the map by reference during the run, so the goals can be read only
    // afterwards.
    bench::CollectingReporter reporter(gMilliseconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Absent when the command line left the benchmark out or its run failed. The time is in
    // milliseconds, the benchmark's own unit, so it compares directly with the budget.
    if (auto all = gMilliseconds.find("BM_FrameAllWiresRedraw/real_time"); all != gMilliseconds.end())
        std::printf("\nframe with all %d wires redrawn: %.2f ms (goal under %.0f ms): %s\n", WIRES,
                    all->second, FRAME_BUDGET_MS, all->second < FRAME_BUDGET_MS ? "yes" : "NO");
    // The test is on the exact average, so 0.001 prints as 0.00 and still answers NO.
    if (gRestDraws >= 0)
        std::printf("wire redraws in a frame at rest: %.2f (goal 0): %s\n", gRestDraws,
                    gRestDraws == 0 ? "yes" : "NO");
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per frame once warm: %s\n", name.c_str(), allocations,
                    allocations == 0 ? "none" : "some");
    bench::printRecomputeGoals(gMilliseconds);
    bench::printStepGoals(gMilliseconds);
    bench::printPanStepGoals(gMilliseconds);
    // A missed goal is only printed; the exit status does not show it.
    return 0;
}
