// The household lesson on a real headless GL context (llvmpipe without a GPU)
// and the real solver: the student supply at 216 V, the domestic energy meter
// in the main line, three 15 W, 220 V lamps lit in parallel, each behind its
// own switch, on the bench of 2048 x 1536 drawn into 1024 x 768.
//
// Frames as the application runs them: touches, tweens, the frame handlers
// (on the alternating output the supply's step re-solves the whole bench),
// and a render with its present and raster wait only when the picture
// changed. The same bench on the supply's alternating row and on its direct
// row (held at 216 V too), with the meter turning, and with a plain switch in
// the meter's place, where nothing on the bench moves.
#include "bench/BenchScene.h"
#include "bench/HouseholdLayout.h"
#include "bench/RunBenchmarks.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/view/BodyView.h"
#include "platform/FrameChanges.h"
#include "platform/Trace.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Array.h"
#include "scene/DriverTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchProcessor.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseEquipment.h"
#include "shell/manager/RManager.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/TweenEngine.h"
#include "tween/core/Animation.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace el = circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::BASEElectricity;
using laboratory::view::BodyView;
using platform::lang::Value;
using testsupport::AllocationCounter;

// Taken from the layout's own constant, so the voltage in the printed heading cannot drift from
// the one the bench is built with.
constexpr double VOLTS = bench::HouseholdLayout::VOLTS;
// On the alternating output a frame may cost the re-solve, and no more.
constexpr double AC_OVER_DC_GOAL = 1.10;

// Processor time the whole program has used, every thread counted.
double processCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds are scaled to microseconds before the smaller parts are added: 1 s of user time with
    // 250000 us of user and 50000 us of system time gives 1300000. The sum counts from the start
    // of the process, so callers subtract two readings.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// One complete bench for one case. The constructor builds it and runs it until it has settled,
// frame() then advances it one step at a time and adds to the three stage timers, and the
// destructor clears the process-wide state it touched. The benchmark reads the timers, the meter
// and the problem text straight from the members.
struct Household {
    // `alternating`: the supply's lower row, else its upper (direct) row;
    // `meter`: the energy meter in the main line, else a closed switch.
    Household(bool alternating, bool meter) {
        test::HeadlessGl::ensure();
        // The singletons and the tween engine outlive a bench, and one process builds many benches
        // in turn: without these two resets a case would start with what the previous one left.
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, 1024, 768);
        runtime.advanceTime(2);
        loaded = bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        shell::AppStr::H = 1536;
        // The stage keeps its logical 2048 x 1536 units while the driver was made for 1024 x 768
        // pixels, so two units fall on one pixel each way. frame() must pass the same logical size
        // to renderStage.
        stage().setStageWidth(2048);
        stage().setStageHeight(1536);
        stage().addChild(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440));
        body = std::make_shared<BodyView>(BodyView::BenchOnly{});
        // The solver is attached and the body is on the stage before the layout is built on both.
        body->setSolver(&solver);
        stage().addChild(body);
        layout = std::make_unique<bench::HouseholdLayout>(
            *body, stage(), bench::HouseholdLayout::Options{.alternating = alternating, .meter = meter});
        problem = layout->problem;
        // Every picture made and uploaded, every wire hanging still.
        for (int i = 0; i < 240; ++i) {
            // Repeated before each of these 240 frames, 4 s of bench time. The 60 frames that
            // follow run without it, which leaves one more second for the motion to die down
            // before anything is measured.
            layout->swingWires();
            frame();
        }
        for (int i = 0; i < 60; ++i)
            frame();
    }
    ~Household() {
        // Teardown runs from the inside out: the equipment leaves while the body, the driver and
        // the singletons still exist, then the driver goes, and the singletons are reset last.
        body->equipmentRemoveChildren();
        body->removeFromParent();
        tween::TweenEngine::reset();
        driver.reset();
        shell::SingletonReset::resetAll();
        shell::AppStr::H = 0;
    }

    scene::display::Stage& stage() const { return *driver->stage(); }
    // Null when the case has a switch in the meter's place, so callers test it before reading the
    // lap count.
    el::ElecEnergyMeter* meter() { return layout->meter(); }

    // One frame of the loop; true when it drew.
    bool frame() {
        const auto t0 = std::chrono::steady_clock::now();
        // The clock moves by a fixed 16.67 ms however long the frame really took, so a slow
        // machine simulates the same motion as a fast one.
        runtime.clock().advance(1000.0 / 60);
        driver->touchProcessor()->advanceTime(1.0 / 60);
        tween::core::Animation::_updateRoot();
        stage().advanceTime(1.0 / 60);
        driver->mainJuggler().advanceTime(1.0 / 60);
        const auto t1 = std::chrono::steady_clock::now();
        handlersUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        // An unchanged revision means the last picture still holds. The handlers' time has already
        // been added, while the render and gpu timers stay as they were, so a skipped frame counts
        // there as zero.
        if (platform::FrameChanges::revision() == drawnRevision) return false;
        bench::renderStage(support, stage(), 2048, 1536);
        const auto t2 = std::chrono::steady_clock::now();
        renderUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        stage3D->context3D()->present();
        // GL calls may return before their work is done. Waiting here puts the rasteriser's time
        // into this frame's gpu figure instead of letting it spill into the next frame.
        glFinish();
        gpuUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t2).count();
        // Read again after drawing, not reused from the test above, so a revision raised by the
        // rendering itself does not force another draw on the next frame.
        drawnRevision = platform::FrameChanges::revision();
        return true;
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    // Declared before the body, which is given its address: members are destroyed in reverse
    // order, so the solver outlives the body member.
    circuit::Elect_Update solver;
    std::shared_ptr<BodyView> body;
    std::unique_ptr<bench::HouseholdLayout> layout;
    scene::core::RenderSupport support;
    uint64_t drawnRevision = 0;
    double handlersUs = 0, renderUs = 0, gpuUs = 0;
    bool loaded = false;
    std::string problem;
};

struct Figures {
    // The turning speed stays at -1 for a case without a meter, which tells it apart from a meter
    // that stands still at 0.
    double handlersUs = 0, renderUs = 0, gpuUs = 0, cpuUs = 0, drawn = 0, allocations = 0,
           turnsPerSecond = -1;
};
// Each repetition's figures, by case; the medians are printed.
std::map<std::string, std::vector<Figures>> gFigures;

// Takes its list by value, so sorting leaves the caller's order alone. Five values give index 2,
// the third smallest; an even count gives the upper of the middle two; an empty list gives -1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}
Figures medians(const std::vector<Figures>& runs) {
    // Picks one field through a member pointer and takes its median alone, so the figures in one
    // printed row may come from different runs.
    const auto of = [&](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : runs)
            values.push_back(f.*field);
        return median(values);
    };
    // The values are matched by position: this order must follow the declaration order in Figures.
    return {of(&Figures::handlersUs),    of(&Figures::renderUs), of(&Figures::gpuUs),
            of(&Figures::cpuUs),         of(&Figures::drawn),    of(&Figures::allocations),
            of(&Figures::turnsPerSecond)};
}
std::map<std::string, std::string> gProblems;

// This text is the key under which figures and problems are stored and the one main looks them up
// by, as well as the row label.
std::string caseName(bool alternating, bool meter) {
    return std::string(alternating ? "AC" : "DC") + (meter ? ", meter turning" : ", switch, lamps lit");
}

void BM_HouseholdFrame(benchmark::State& state) {
    const bool alternating = state.range(0) != 0, meter = state.range(1) != 0;
    Household h(alternating, meter);
    const std::string name = caseName(alternating, meter);
    if (!h.loaded) gProblems[name] = "the bundle did not load";
    if (!h.problem.empty()) gProblems[name] = h.problem;
    const double lapsBefore = h.meter() ? h.meter()->lap_n : 0;
    // The settling frames went through the same frame() and filled these timers, so they are
    // cleared before counting. The allocation and processor baselines are read after the set-up
    // for the same reason.
    h.handlersUs = h.renderUs = h.gpuUs = 0;
    const uint64_t allocationsBefore = AllocationCounter::count();
    const double cpuBefore = processCpuUs();
    double drawn = 0;
    for (auto _ : state)
        drawn += h.frame() ? 1 : 0;
    const double frames = double(state.iterations());
    Figures f;
    // The divisor is every frame, drawn or not: 40 drawn frames of 500 us among 100 show as 200 us
    // of render.
    f.handlersUs = h.handlersUs / frames;
    f.renderUs = h.renderUs / frames;
    f.gpuUs = h.gpuUs / frames;
    // Can exceed the real time of a frame, since threads working side by side are added up.
    f.cpuUs = (processCpuUs() - cpuBefore) / frames;
    f.drawn = drawn / frames;
    f.allocations = double(AllocationCounter::count() - allocationsBefore) / frames;
    // Laps per frame times a nominal 60 frames: half a lap over 300 frames is 0.1 turns a second,
    // whatever the real frame rate was.
    if (h.meter()) f.turnsPerSecond = (h.meter()->lap_n - lapsBefore) / frames * 60;
    gFigures[name].push_back(f);
    state.counters["drawn"] = f.drawn;
    state.counters["cpu_us"] = f.cpuUs;
}
BENCHMARK(BM_HouseholdFrame)
    ->ArgNames({"ac", "meter"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    // AC and DC are told apart by a fraction of a frame: each case runs five
    // times and the medians count.
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already set in the environment, so another video driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    laboratory::registerLaboratoryClasses();
    // The cases run inside this call and fill the figures and problems that the rest of main
    // reads.
    const std::map<std::string, double> milliseconds = bench::runBenchmarks(argc, argv);

    std::printf("\nthe household bench, per frame (the supply at %.0f V, three 15 W 220 V lamps lit):\n",
                VOLTS);
    std::printf("%-24s %9s %9s %9s %9s %9s %7s %7s %8s\n", "", "handlers", "render", "gpu", "real", "all cpu",
                "drawn", "allocs", "turns/s");
    // The key must match the name the benchmark library builds from ArgNames, such as
    // BM_HouseholdFrame/ac:1/meter:0. A case without a time gives -1.
    const auto realMs = [&](bool ac, bool meter) {
        return bench::CollectingReporter::timeOf(milliseconds,
                                                 "BM_HouseholdFrame/ac:" + std::to_string(ac ? 1 : 0) +
                                                     "/meter:" + std::to_string(meter ? 1 : 0))
            .value_or(-1);
    };
    std::map<std::string, Figures> figures;
    for (const auto& [name, runs] : gFigures)
        figures[name] = medians(runs);
    for (bool meter : {true, false})
        for (bool ac : {true, false}) {
            const auto f = figures.find(caseName(ac, meter));
            // A case that was filtered out of the run has no figures and gets no row.
            if (f == figures.end()) continue;
            const Figures& g = f->second;
            std::printf("%-24s %9.1f %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f %8.2f\n", f->first.c_str(),
                        g.handlersUs, g.renderUs, g.gpuUs, realMs(ac, meter) * 1000, g.cpuUs, g.drawn,
                        g.allocations, g.turnsPerSecond);
        }
    std::printf("in us; handlers: touches, tweens and frame handlers (the re-solve on AC); gpu: the present\n"
                "and the wait for the rasteriser; all cpu: processor time of every thread, the rasteriser's\n"
                "included; drawn: share of frames drawn; turns/s: the meter's disc at 60 frames a second\n");
    const auto ac = figures.find(caseName(true, true)), dc = figures.find(caseName(false, true));
    if (ac != figures.end() && dc != figures.end()) {
        // With 5.4 ms on AC and 5.0 ms on DC the ratio is 1.08 and meets the goal; 5.6 ms gives
        // 1.12 and does not.
        const double ratio = realMs(true, true) / realMs(false, true);
        std::printf("a turning meter on AC against DC: %.2f of the frame time (goal at most %.2f): %s\n",
                    ratio, AC_OVER_DC_GOAL, ratio > 0 && ratio <= AC_OVER_DC_GOAL ? "yes" : "NO");
        // The speeds may differ by just under 5 percent either way: 0.104 against 0.100 turns a
        // second passes, 0.106 does not. A disc at rest on AC fails on the first test.
        const bool same = ac->second.turnsPerSecond > 0 &&
                          std::abs(ac->second.turnsPerSecond / dc->second.turnsPerSecond - 1) < 0.05;
        std::printf("the disc turns as fast on AC as on DC: %s\n", same ? "yes" : "NO");
    }
    // Comparing with exactly 0 works because the share is a whole count of drawn frames divided by
    // the iterations.
    if (auto still = figures.find(caseName(true, false)); still != figures.end())
        std::printf("lit lamps on AC, nothing moving, draw no frame: %s\n",
                    still->second.drawn == 0 ? "yes" : "NO");
    for (const auto& [name, problem] : gProblems)
        std::printf("%s: %s\n", name.c_str(), problem.c_str());
    // The verdicts are only printed: a NO or a listed problem does not change the exit status.
    return 0;
}
