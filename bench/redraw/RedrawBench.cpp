// Frames that change a small part of the picture, on the whole laboratory
// screen (header, bench, blackboard, toolbox, tool bar) on a real headless GL
// context (llvmpipe without a GPU), the bundle's atlases and the real solver,
// with the stage of 2048 x 1280 the application sets for a 1280 x 800 window
// drawn into a back buffer of that size.
//
// Each frame is a turn of the runtime's loop up to its next frame, as the
// program runs them (timers, the tween ticker, the driver's input, broadcast,
// juggler and its draw when something changed, the present), then the wait
// for the rasteriser to finish it, as a swap waits. Three benches, each with
// one thing changing: an empty lamp holder whose install hint loops, the
// household bench on the alternating output with the meter's disc turning,
// and the household bench switched off while a wire's end is dragged over
// it. Beside each, the same screen drawn whole every frame. The program keeps
// itself to two cores, and the rasteriser to two threads, as the goals are set.
#include "bench/BenchScene.h"
#include "bench/HouseholdLayout.h"
#include "bench/LaboratoryLayers.h"
#include "bench/RunBenchmarks.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/command/UndoRestoreCommand.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/Trace.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Value.h"
#include "popups/view/HeaderView.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Facade.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/TweenEngine.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using laboratory::view::BodyView;
using platform::geom::Point;
using platform::lang::Value;
using scene::events::TouchPhase;

constexpr int VIEW_WIDTH = 1280, VIEW_HEIGHT = 800;
// The application keeps the stage 2048 wide and gives it the window's shape.
constexpr int STAGE_WIDTH = 2048, STAGE_HEIGHT = STAGE_WIDTH * VIEW_HEIGHT / VIEW_WIDTH;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60;
constexpr double HINT_GOAL = 0.15;
constexpr double DISC_GOAL = 0.25;
constexpr int LOOP_FRAMES = 240;
constexpr int WHOLE_FRAMES = 60;

const char* const HINT = "install hint looping";
const char* const DISC = "disc turning";
const char* const WIRE_END = "wire end dragged";

// What the driver tells of the area it drew, where it keeps count of it;
// negative where it draws every frame whole and counts nothing of the kind.
template <typename Driver> double framesDrawnInPart(const Driver& driver) {
    if constexpr (requires { driver.framesDrawnInPart(); })
        return double(driver.framesDrawnInPart());
    else
        return -1;
}
template <typename Driver> double pixelsDrawnLastFrame(const Driver& driver) {
    if constexpr (requires { driver.pixelsDrawnLastFrame(); })
        return double(driver.pixelsDrawnLastFrame());
    else
        return -1;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum class Bench { EmptyHolder, HouseholdTurning, HouseholdOff };

struct Screen : bench::LaboratoryLayers {
    explicit Screen(Bench bench) {
        test::HeadlessGl::ensure();
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        runtime.nativeStage().setSize(VIEW_WIDTH, VIEW_HEIGHT, 1.0);
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        // On the loop's own native stage: its frames are the driver's frames.
        driver = std::make_shared<scene::core::SceneDriver>(
            &scene_test::emptyRootClass(), runtime.stage(),
            std::make_shared<platform::geom::Rectangle>(0, 0, VIEW_WIDTH, VIEW_HEIGHT), stage3D, "auto",
            Value("baseline"));
        host.runPending();
        runtime.advanceTime(2);
        if (!bench::loadBundle(runtime, LAB_BUNDLE_DIR)) problem = "the bundle did not load";
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        standUp(driver->stage(), STAGE_WIDTH, STAGE_HEIGHT);

        if (bench == Bench::EmptyHolder) {
            auto holder = body->addEquipmentShell("experimentalApparatus.Electricity::ElecLampHolder");
            holder->setX(800);
            holder->setY(600);
        } else {
            layout = std::make_unique<bench::HouseholdLayout>(
                *body, stage(),
                bench::HouseholdLayout::Options{
                    .alternating = true, .meter = true, .powered = bench == Bench::HouseholdTurning});
            if (!layout->problem.empty()) problem = layout->problem;
        }
        for (int i = 0; i < 240; ++i) {
            if (layout) layout->swingWires();
            stage().advanceTime(1.0 / 60);
        }
        driver->start();
        // Every picture and text made and uploaded, every redraw cycle run out.
        for (int i = 0; i < 60; ++i)
            loopFrame();
    }
    ~Screen() {
        layout.reset();
        body->equipmentRemoveChildren();
        tween::TweenEngine::reset();
        shell::AppStr::sceneStage.reset();
        root->removeFromParent();
        under.reset();
        top.reset();
        body.reset();
        driver.reset();
        shell::SingletonReset::resetAll();
        shell::AppStr::H = 0;
    }

    scene::display::Stage& stage() const { return *driver->stage(); }
    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
    }

    // One turn of the loop up to and through its next frame and the wait for
    // the rasteriser, in microseconds; `drawn` tells whether the frame drew.
    double loopFrame(bool* drawn = nullptr) {
        const uint64_t before = driver->framesDrawn();
        const auto start = Clock::now();
        runtime.advanceToNextFrame();
        glFinish();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (drawn) *drawn = driver->framesDrawn() != before;
        return us;
    }
    // The same screen advanced by a frame and drawn whole, with the wait for
    // the rasteriser. Moves the runtime's clock outside its loop: only after
    // the loop's frames.
    double wholeFrame() {
        const auto start = Clock::now();
        runtime.clock().advance(1000.0 / 60);
        driver->nextFrame();
        glFinish();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::unique_ptr<bench::HouseholdLayout> layout;
    std::string problem;
};

// One repetition of a case: its drawn frames against the same screen drawn whole.
struct Figures {
    double changedMs = -1, wholeMs = -1, drawnShare = 0, inPartShare = -1, areaShare = -1;
    double ratio() const { return changedMs > 0 && wholeMs > 0 ? changedMs / wholeMs : -1; }
};
std::map<std::string, std::vector<Figures>> gFigures;
std::map<std::string, std::string> gProblems;

// The frames of one case: `before` once, `step` before every frame.
void runCase(benchmark::State& state, const std::string& name, Bench bench,
             const std::function<void(Screen&)>& before, const std::function<void(Screen&, int)>& step) {
    Screen screen(bench);
    if (!screen.problem.empty()) gProblems[name] = screen.problem;
    before(screen);
    int i = 0;
    std::vector<double> drawnUs, areas;
    const double inPartBefore = framesDrawnInPart(*screen.driver);
    const uint64_t drawnBefore = screen.driver->framesDrawn();
    for (auto _ : state) {
        step(screen, i++);
        bool drawn = false;
        const double us = screen.loopFrame(&drawn);
        if (!drawn) continue;
        drawnUs.push_back(us);
        areas.push_back(pixelsDrawnLastFrame(*screen.driver) / (double(VIEW_WIDTH) * VIEW_HEIGHT));
    }
    const double drawnFrames = double(screen.driver->framesDrawn() - drawnBefore);
    Figures f;
    f.changedMs = median(drawnUs) / 1000;
    f.drawnShare = drawnFrames / double(std::max<int64_t>(1, state.iterations()));
    if (inPartBefore >= 0 && drawnFrames > 0)
        f.inPartShare = (framesDrawnInPart(*screen.driver) - inPartBefore) / drawnFrames;
    if (!areas.empty() && areas.front() >= 0) f.areaShare = median(areas);
    std::vector<double> wholeUs;
    for (int w = 0; w < WHOLE_FRAMES; ++w) {
        step(screen, i++);
        wholeUs.push_back(screen.wholeFrame());
    }
    f.wholeMs = median(wholeUs) / 1000;
    if (drawnUs.empty()) gProblems[name] = "no frame drew: nothing changed";
    gFigures[name].push_back(f);
    state.counters["drawn"] = f.drawnShare;
    state.counters["whole_ms"] = f.wholeMs;
}

void BM_InstallHintFrame(benchmark::State& state) {
    runCase(
        state, HINT, Bench::EmptyHolder, [](Screen&) {}, [](Screen&, int) {});
}

void BM_TurningDiscFrame(benchmark::State& state) {
    double lapsBefore = 0;
    circuit::experimentalapparatus::electricity::ElecEnergyMeter* meter = nullptr;
    runCase(
        state, DISC, Bench::HouseholdTurning,
        [&](Screen& s) {
            meter = s.layout->meter();
            lapsBefore = meter ? meter->lap_n : 0;
        },
        [](Screen&, int) {});
    if (!meter || meter->lap_n == lapsBefore) gProblems[DISC] = "the disc did not turn";
}

// A finger on a wire's end, taking it off its post and moving it to and fro
// over the bench: the wire follows it and swings on every frame.
void BM_WireEndDraggedFrame(benchmark::State& state) {
    Point at;
    scene::display::DisplayObject* end = nullptr;
    double startX = 0;
    bool moved = false;
    runCase(
        state, WIRE_END, Bench::HouseholdOff,
        [&](Screen& s) {
            // The finger comes down where some wire's end is drawn on top.
            for (auto* wire : s.layout->wires) {
                auto& candidate = *wire->h2_mc;
                const auto b = candidate.getBounds(s.driver->stage().get());
                for (double y = b.y + 2; y < b.y + b.height && !end; y += 3)
                    for (double x = b.x + 2; x < b.x + b.width && !end; x += 3)
                        if (s.stage().hitTest(Point(x, y), true) == &candidate) {
                            at = Point(x, y);
                            end = &candidate;
                        }
                if (end) break;
            }
            if (!end) {
                gProblems[WIRE_END] = "no wire end on top anywhere";
                return;
            }
            startX = end->x();
            s.touch(TouchPhase::BEGAN, at);
            s.loopFrame();
        },
        [&](Screen& s, int i) {
            moved = moved || (end && end->x() != startX);
            at.x += (i / 20) % 2 ? -5 : 5;
            at.y += (i / 20) % 2 ? -3 : 3;
            s.touch(TouchPhase::MOVED, at);
        });
    if (end && !moved) gProblems[WIRE_END] = "the wire end did not move";
}

// Each case three times on a fresh screen; the medians count.
#define LAB_REDRAW_CASE(function)                                                                            \
    BENCHMARK(function)                                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(LOOP_FRAMES)                                                                            \
        ->Repetitions(3)                                                                                     \
        ->ReportAggregatesOnly(true)                                                                         \
        ->UseRealTime()
LAB_REDRAW_CASE(BM_InstallHintFrame);
LAB_REDRAW_CASE(BM_TurningDiscFrame);
LAB_REDRAW_CASE(BM_WireEndDraggedFrame);

Figures medians(const std::vector<Figures>& runs) {
    const auto of = [&](auto field) {
        std::vector<double> values;
        for (const Figures& f : runs)
            values.push_back(field(f));
        return median(values);
    };
    Figures m;
    m.changedMs = of([](const Figures& f) { return f.changedMs; });
    m.wholeMs = of([](const Figures& f) { return f.wholeMs; });
    m.drawnShare = of([](const Figures& f) { return f.drawnShare; });
    m.inPartShare = of([](const Figures& f) { return f.inPartShare; });
    m.areaShare = of([](const Figures& f) { return f.areaShare; });
    return m;
}

// The goals are for two cores and a rasteriser of two threads: set before
// the first GL context starts its threads, which take the process's cores.
void keepToTwoCores() {
    setenv("LP_NUM_THREADS", "2", 0);
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    sched_setaffinity(0, sizeof two, &two);
}

} // namespace

int main(int argc, char** argv) {
    keepToTwoCores();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    laboratory::registerLaboratoryClasses();
    bench::runBenchmarks(argc, argv);

    std::map<std::string, Figures> figures;
    std::map<std::string, double> ratios;
    for (const auto& [name, runs] : gFigures) {
        figures[name] = medians(runs);
        std::vector<double> r;
        for (const Figures& f : runs)
            r.push_back(f.ratio());
        ratios[name] = median(r);
    }
    std::printf("\nframes of the laboratory at %d x %d on two cores, the rasteriser's work included (ms, "
                "medians):\n",
                VIEW_WIDTH, VIEW_HEIGHT);
    std::printf("%-22s %9s %9s %7s %7s %8s %8s\n", "", "changed", "whole", "ratio", "drawn", "in part",
                "area %");
    for (const char* name : {HINT, DISC, WIRE_END}) {
        const auto f = figures.find(name);
        if (f == figures.end()) continue;
        const Figures& g = f->second;
        std::printf("%-22s %9.2f %9.2f %7.3f %7.2f %8.2f %8.3f\n", name, g.changedMs, g.wholeMs, ratios[name],
                    g.drawnShare, g.inPartShare, g.areaShare < 0 ? -1 : g.areaShare * 100);
    }
    std::printf(
        "changed: a frame of the loop that drew; whole: the same screen drawn whole; drawn: share of\n"
        "the loop's frames that drew; in part: share of those drawn in part; area: per cent of the back\n"
        "buffer one drew (-1: the driver draws whole and keeps no such count)\n");

    for (const auto& [name, problem] : gProblems)
        std::printf("%s: %s\n", name.c_str(), problem.c_str());
    const auto ratioLine = [&](const char* name, const char* what, double goal) {
        const auto r = ratios.find(name);
        const bool measured = r != ratios.end() && r->second > 0 && !gProblems.contains(name);
        if (!measured) {
            std::printf("a frame whose only change is %s, of a whole frame: not measured: NO\n", what);
            return;
        }
        std::printf("a frame whose only change is %s: %.3f of a whole frame (goal at most %.2f): %s\n", what,
                    r->second, goal, r->second <= goal ? "yes" : "NO");
    };
    ratioLine(HINT, "the looping install hint", HINT_GOAL);
    ratioLine(DISC, "the turning disc", DISC_GOAL);
    // The screen drawn whole at this size is no frame of the loop: only
    // the frames the loop drew answer to the frame's budget.
    bool allMeasured = true, inBudget = true;
    for (const char* name : {HINT, DISC, WIRE_END}) {
        const auto f = figures.find(name);
        if (f == figures.end() || gProblems.contains(name) || f->second.changedMs <= 0) {
            allMeasured = false;
            continue;
        }
        inBudget = inBudget && f->second.changedMs <= FRAME_BUDGET_MS;
    }
    std::printf("every frame the loop drew (hint, disc, wire end) under %.1f ms: %s\n", FRAME_BUDGET_MS,
                allMeasured && inBudget ? "yes" : "NO");
    return 0;
}
