// One pan step on the generated bench of 30 apparatus: a real knife switch and
// a real slide rheostat stand in a circuit of their own beside the generated
// ones. A step is a touch move handed to the scene driver's touch processor,
// the gesture manager's recognition, the apparatus's change and the whole
// recompute with its results. Prints the time against the goal and the
// allocations of a warm step.
#include "bench/circuit/PanStepBench.h"

#include "bench/CollectingReporter.h"
#include "bench/circuit/HeadlessDriver.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/circuit/GeneratedBench.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using platform::geom::Point;
using scene::events::TouchPhase;
using testsupport::AllocationCounter;

constexpr double PAN_STEP_BUDGET_MS = 1.2;       // 30 apparatus
constexpr double LARGE_PAN_STEP_BUDGET_MS = 5.0; // 200 apparatus

struct PanFigures {
    double allocations = -1;
    double results =
        -1; // the loop's load's setWorkPower calls a step: its reset, and its result while closed
    size_t apparatus = 0;
    size_t wires = 0;
};
std::map<std::string, PanFigures> gPanFigures;

struct PanBench {
    // A bench of `total` apparatus, the loop's four among them.
    explicit PanBench(int total = 30) {
        driver = bench::startHeadlessDriver(host, runtime, stage3D, 1024, 768);
        // Apparatus labels draw in the program's font.
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(shell::assets::EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(shell::assets::EmbeddedAsset::get("SystemFont_fnt")));
        // The generated circuits and a loop of a cell, the switch, the rheostat
        // (coil end to bar end) and a load. The real ones are made once the
        // driver is ready: they load their pictures.
        g = solvertest::generateBench(total - 4, 7070);
        g->bench.seat.solver = &solver;
        driver->stage()->addChild(g->bench.container);
        sw = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
        rh = std::make_shared<ElecSlideRheostat>();
        place(sw, 100, 300);
        place(rh, 450, 300);
        auto cell = g->bench.cell(3, 0.5);
        auto load = g->bench.load(10);
        g->bench.wire(cell->t("bposter0"), *sw->bposter0->bindinger.lock());
        g->bench.wire(*sw->bposter1->bindinger.lock(), *rh->slidPoster0->bindinger.lock());
        g->bench.wire(*rh->slidPoster2->bindinger.lock(), load->t("bposter0"));
        g->bench.wire(load->t("bposter1"), cell->t("bposter1"));
        apparatus = g->apparatus + 4;
        wires = g->wires + 4;
        // Loose wires left on the loop's posts bring the bench to 40 wires.
        for (auto* post : {&cell->t("bposter0"), sw->bposter1->bindinger.lock().get(),
                           rh->slidPoster3->bindinger.lock().get(), &load->t("bposter1")}) {
            if (wires >= 40) break;
            auto loose = g->bench.wire();
            solvertest::join(*post, loose->t("h1_mc"));
            ++wires;
        }
        this->load = load;
        sw->updata(0);
    }
    ~PanBench() {
        driver->stage()->removeChildren();
        g.reset();
        sw.reset();
        rh.reset();
        driver.reset();
        shell::SingletonReset::resetAll();
    }
    void place(const circuit::experimentalapparatus::EABasePtr& a, double x, double y) {
        solvertest::place(g->bench.container, a, x, y);
    }
    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(0.016);
    }
    // A point `angle` about the switch's hinge, on the stage.
    Point aboutHinge(double angle) const {
        return sw->localToGlobal(
            Point(sw->ganMc->x() + 190 * std::cos(angle), sw->ganMc->y() + 190 * std::sin(angle)));
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    circuit::Elect_Update solver;
    std::unique_ptr<solvertest::GeneratedBench> g;
    std::shared_ptr<ElecSinglePloeSingleThrowSwitch> sw;
    std::shared_ptr<ElecSlideRheostat> rh;
    solvertest::StandInPtr load;
    size_t apparatus = 0;
    size_t wires = 0;
};

// The finger swings the blade to and fro across the open threshold: every
// step changes the switch's state, so every recompute has work to do.
void BM_PanStepKnifeSwitch(benchmark::State& state) {
    PanBench b;
    const Point closed = b.aboutHinge(0.05), open = b.aboutHinge(-0.4);
    // Buffers along the way grow over the first few dozen moves; the timed
    // steps start after that.
    b.touch(TouchPhase::BEGAN, b.sw->ganMc->localToGlobal(Point(207, 15)));
    for (int i = 0; i < 40; ++i)
        b.touch(TouchPhase::MOVED, i % 2 ? open : closed);
    bool toOpen = false;
    const int calls = b.load->powerCalls;
    // Counted around each step alone: the benchmark's own loop may allocate.
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::count();
        b.touch(TouchPhase::MOVED, toOpen ? open : closed);
        allocations += AllocationCounter::count() - before;
        toOpen = !toOpen;
    }
    const double n = double(state.iterations());
    gPanFigures["BM_PanStepKnifeSwitch"] = {double(allocations) / n, double(b.load->powerCalls - calls) / n,
                                            b.apparatus, b.wires};
    b.touch(TouchPhase::ENDED, toOpen ? open : closed);
}
BENCHMARK(BM_PanStepKnifeSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slider moves 40 units to and fro along its track.
void BM_PanStepRheostat(benchmark::State& state) {
    PanBench b(static_cast<int>(state.range(0)));
    Point at = b.rh->drager->localToGlobal(Point(30, 15));
    b.touch(TouchPhase::BEGAN, at);
    double dx = 40;
    for (int i = 0; i < 40; ++i, dx = -dx) {
        at.x += dx;
        b.touch(TouchPhase::MOVED, at);
    }
    const int calls = b.load->powerCalls;
    uint64_t allocations = 0;
    for (auto _ : state) {
        at.x += dx;
        dx = -dx;
        const uint64_t before = AllocationCounter::count();
        b.touch(TouchPhase::MOVED, at);
        allocations += AllocationCounter::count() - before;
    }
    const double n = double(state.iterations());
    gPanFigures["BM_PanStepRheostat/" + std::to_string(state.range(0))] = {
        double(allocations) / n, double(b.load->powerCalls - calls) / n, b.apparatus, b.wires};
    b.touch(TouchPhase::ENDED, at);
}
BENCHMARK(BM_PanStepRheostat)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace bench {

void printPanStepGoals(const std::map<std::string, double>& milliseconds) {
    for (const auto& [name, f] : gPanFigures) {
        const double total = CollectingReporter::timeOf(milliseconds, name).value_or(-1);
        const double budget = f.apparatus > 100 ? LARGE_PAN_STEP_BUDGET_MS : PAN_STEP_BUDGET_MS;
        std::printf("\n%s (%zu apparatus, %zu wires): %.3f ms a step (goal under %.1f ms): %s\n",
                    name.c_str(), f.apparatus, f.wires, total, budget,
                    total >= 0 && total <= budget ? "yes" : "NO");
        std::printf("  %.4f allocations per warm step: %s; the loop's load heard %.2f voltages a step\n",
                    f.allocations, f.allocations == 0 ? "none" : "some", f.results);
    }
}

} // namespace bench
