// The whole laboratory screen on a real headless GL context (llvmpipe without
// a GPU), the bundle's atlases and the real solver: the header, the bench with
// 30 apparatus of the real kinds and 100 wires bound between them, the
// blackboard, the toolbox and the tool bar, at the logical stage of 2048 x 1536
// drawn into 1024 x 768.
//
// Frames, each split into its stages (touches, tweens, frame handlers and
// validation, render, the present and the wait for the rasteriser to finish
// it, as a swap waits; no read-back), with draw calls, wire
// redraws and allocations: at rest, while an apparatus with its wires is
// dragged, while a rheostat's slider is panned (a recompute per move) and with
// the supply on alternating output (a recompute per frame), and while a wire's
// end is dragged off its post. Beside them the
// bench's own costs: the end-of-touch snapshot, an undo rebuild of the whole
// bench, an apparatus added and an undo step through the controller, and a
// drag step of the bench's touch handler.
#include "bench/BenchScene.h"
#include "bench/LaboratoryLayers.h"
#include "bench/RunBenchmarks.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/command/UndoRestoreCommand.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "popups/view/HeaderView.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/DriverTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseEquipment.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/Notifier.h"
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
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecPowerStudent;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using circuit::experimentalapparatus::electricity::ElecWire;
using laboratory::view::BodyView;
using laboratory::view::equipment::EquipmentShellPtr;
using platform::geom::Point;
using platform::lang::Value;
using scene::events::TouchPhase;
using testsupport::AllocationCounter;

constexpr int APPARATUS = 30;
constexpr int WIRES = 100;
constexpr int VIEW_WIDTH = 1024, VIEW_HEIGHT = 768;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60;
constexpr double SNAPSHOT_BUDGET_MS = 2.0;
constexpr double REBUILD_BUDGET_MS = 100.0;
constexpr double RECOMPUTE_BUDGET_MS = 0.5;
constexpr double ADD_BUDGET_MS = 5.0;

struct Kind {
    const char* classType;
    const char* post0;
    const char* post1;
};
// The kinds the loose wiring joins; the rheostat and the supply stand in loops of their own.
constexpr Kind KINDS[] = {
    {"experimentalApparatus.Electricity::Battery", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecLamp", "lightPoster0", "lightPoster1"},
    {"experimentalApparatus.Electricity::ElecAmpereMeter", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecLampHolder", "lightPoster0", "lightPoster1"},
    {"experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::DryBattery", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecVoltmeter", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecLamp", "lightPoster0", "lightPoster1"},
};
constexpr const char* CELL = "experimentalApparatus.Electricity::Battery";
constexpr const char* LAMP = "experimentalApparatus.Electricity::ElecLamp";
constexpr const char* RHEOSTAT = "experimentalApparatus.Electricity::ElecSlideRheostat";
constexpr const char* SUPPLY = "experimentalApparatus.Electricity::ElecPowerStudent";
constexpr const char* WIRE = "experimentalApparatus.Electricity::ElecWire";
// The apparatus of the loose wiring: the rest of the 30 stand in the two loops.
constexpr int LOOSE = APPARATUS - 6;
constexpr int LOOP_WIRES = 6;

struct Stages {
    double touchesUs = 0, tweensUs = 0, handlersUs = 0, renderUs = 0, gpuUs = 0;
    double drawCalls = 0, wireRedraws = 0, allocations = 0;
    // Processor time of every thread, the rasteriser's included.
    double cpuUs = 0;
    double totalUs() const { return touchesUs + tweensUs + handlersUs + renderUs + gpuUs; }
    void add(const Stages& o) {
        touchesUs += o.touchesUs;
        tweensUs += o.tweensUs;
        handlersUs += o.handlersUs;
        renderUs += o.renderUs;
        gpuUs += o.gpuUs;
        drawCalls += o.drawCalls;
        wireRedraws += o.wireRedraws;
        allocations += o.allocations;
    }
    void divide(double n) {
        touchesUs /= n;
        tweensUs /= n;
        handlersUs /= n;
        renderUs /= n;
        gpuUs /= n;
        drawCalls /= n;
        wireRedraws /= n;
        allocations /= n;
        cpuUs /= n;
    }
};

struct Screen : bench::LaboratoryLayers {
    Screen() {
        test::HeadlessGl::ensure();
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, VIEW_WIDTH, VIEW_HEIGHT);
        runtime.advanceTime(2);
        auto& manager = shell::manager::RManager::getInstance();
        using shell::assets::EmbeddedAsset;
        manager.addBitmapFont("SYSTEM_FONT", Value(EmbeddedAsset::get("SystemFont_0_png")),
                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        shell::AppStr::VOLUME = 1;
        // The controller as start-up leaves it: the proxies, the history command
        // and the screen's mediator, which hands the toolbox and the tool bar their settings.
        standUp(driver->stage(), 2048, 1536);
        placeApparatus();
        // Every picture and text made and uploaded. The wires were laid with their
        // ends dropped straight on the posts, which a student's drag never does: kept
        // swinging, as a drag keeps them, until they hang between their posts; then
        // every redraw cycle runs out.
        for (int i = 0; i < 240; ++i) {
            for (ElecWire* w : wires)
                w->followLinkObj();
            stage().advanceTime(1.0 / 60);
        }
        for (int i = 0; i < 40; ++i)
            frame();
    }
    ~Screen() {
        dragged.reset();
        rheostatShell.reset();
        supplyShell.reset();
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

    EquipmentShellPtr place(const char* classType, double x, double y) {
        EquipmentShellPtr shell = body->addEquipmentShell(classType);
        shell->setX(x);
        shell->setY(y);
        return shell;
    }
    BASEElectricity& electricity(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // A wire from one post to another, each end dropped on its post's centre.
    void wire(const EquipmentShellPtr& from, const char* fromPost, const EquipmentShellPtr& to,
              const char* toPost) {
        EquipmentShellPtr shell = body->addEquipmentShell(WIRE);
        auto& w = dynamic_cast<ElecWire&>(*shell->component());
        bind(w, *w.h1_mc, from, fromPost);
        bind(w, *w.h2_mc, to, toPost);
        wires.push_back(&w);
    }
    void bind(ElecWire& w, circuit::experimentalapparatus::utils::DynamicMovieClip& end,
              const EquipmentShellPtr& target, const char* post) {
        auto sprite = electricity(target).posterMember(post).sprite;
        if (!sprite) {
            std::printf("no post %s on %s\n", post, target->component()->classInfo().shortName().c_str());
            return;
        }
        const auto b = sprite->getBounds(driver->stage().get());
        const Point local = w.globalToLocal(Point(b.x + b.width / 2, b.y + b.height / 2));
        end.setX(local.x);
        end.setY(local.y);
        end.isNearToBinding = end.bindinger.lock()->nearToBinding();
        if (!*end.isNearToBinding) std::printf("a wire end missed %s\n", post);
    }

    void placeApparatus() {
        // The loose apparatus in four rows over the upper bench, clear of the toolbox.
        std::vector<EquipmentShellPtr> loose;
        std::vector<const Kind*> kinds;
        for (int i = 0; i < LOOSE; ++i) {
            const Kind& kind = KINDS[i % std::size(KINDS)];
            loose.push_back(place(kind.classType, 40 + (i % 6) * 250, 170 + (i / 6) * 240));
            kinds.push_back(&kind);
        }
        // Below them, clear of every loose wire: a cell, the rheostat and a lamp
        // in one loop, the supply and two lamps in another.
        auto cell = place(CELL, 30, 1200);
        rheostatShell = place(RHEOSTAT, 330, 1200);
        auto lamp = place(LAMP, 760, 1200);
        supplyShell = place(SUPPLY, 960, 1150);
        auto lamp2 = place(LAMP, 1300, 1120);
        auto lamp3 = place(LAMP, 1300, 1330);
        wire(cell, "bposter0", rheostatShell, "slidPoster0");
        wire(rheostatShell, "slidPoster2", lamp, "lightPoster0");
        wire(lamp, "lightPoster1", cell, "bposter1");
        wire(supplyShell, "bposter0", lamp2, "lightPoster0");
        wire(lamp2, "lightPoster1", lamp3, "lightPoster0");
        wire(lamp3, "lightPoster1", supplyShell, "bposter1");
        // Each loose wire joins a post to one of an apparatus further on.
        for (int i = 0; i < WIRES - LOOP_WIRES; ++i) {
            const size_t a = static_cast<size_t>(i % LOOSE);
            const size_t b = (a + 1 + static_cast<size_t>(i / LOOSE)) % LOOSE;
            wire(loose[a], i % 2 ? kinds[a]->post1 : kinds[a]->post0, loose[b],
                 i % 2 ? kinds[b]->post0 : kinds[b]->post1);
        }
        // In the lowest row, clear of the blackboard above the bench.
        dragged = loose[LOOSE - 3];
    }

    ElecSlideRheostat& rheostat() { return dynamic_cast<ElecSlideRheostat&>(*rheostatShell->component()); }
    ElecPowerStudent& supply() { return dynamic_cast<ElecPowerStudent&>(*supplyShell->component()); }

    uint64_t wireRedraws() const {
        uint64_t sum = 0;
        for (const ElecWire* w : wires)
            sum += w->drawCount();
        return sum;
    }

    // One frame of the loop, in the driver's order, each stage timed.
    void frame() {
        const uint64_t allocationsBefore = AllocationCounter::count();
        const uint64_t redrawsBefore = wireRedraws();
        const auto start = Clock::now();
        runtime.clock().advance(1000.0 / 60);
        driver->touchProcessor()->advanceTime(1.0 / 60);
        const auto touched = Clock::now();
        tween::core::Animation::_updateRoot();
        const auto tweened = Clock::now();
        stage().advanceTime(1.0 / 60);
        if (frameListener) frameListener();
        driver->mainJuggler().advanceTime(1.0 / 60);
        const auto handled = Clock::now();
        bench::renderStage(support, stage(), 2048, 1536);
        const auto rendered = Clock::now();
        last.allocations = double(AllocationCounter::count() - allocationsBefore);
        last.wireRedraws = double(wireRedraws() - redrawsBefore);
        last.drawCalls = support.drawCount();
        // As the loop ends a frame: the picture presented, and the wait a
        // swap would make for the rasteriser to finish it.
        stage3D->context3D()->present();
        glFinish();
        const auto finished = Clock::now();
        using us = std::chrono::duration<double, std::micro>;
        last.touchesUs = us(touched - start).count();
        last.tweensUs = us(tweened - touched).count();
        last.handlersUs = us(handled - tweened).count();
        last.renderUs = us(rendered - handled).count();
        last.gpuUs = us(finished - rendered).count();
    }
    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
    }

    // The screen as drawn, for a person to look at.
    void shoot(const std::string& name) {
        frame();
        platform::display::BitmapData shot(VIEW_WIDTH, VIEW_HEIGHT, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        platform::display::ImageCodec::writePng(shot, (folder / name).string());
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::vector<ElecWire*> wires;
    EquipmentShellPtr dragged;
    EquipmentShellPtr rheostatShell;
    EquipmentShellPtr supplyShell;
    scene::core::RenderSupport support;
    Stages last;
    // One more frame listener, timed with the others.
    std::function<void()> frameListener;
};

// Processor time the whole program has used, every thread counted.
double processCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::map<std::string, Stages> gFrames;
std::map<std::string, double> gAllocations;
// Whole-bench recomputes per undo rebuild; negative until measured.
double gRebuildSolves = -1;
std::map<std::string, std::string> gProblems;

// Frames of one stage: `before` once, `step` before every frame (warm first).
void runFrames(benchmark::State& state, const std::string& name, const std::function<void(Screen&)>& before,
               const std::function<void(Screen&, int)>& step) {
    Screen screen;
    before(screen);
    int i = 0;
    for (int warm = 0; warm < 30; ++warm) {
        step(screen, i++);
        screen.frame();
    }
    Stages sum;
    const double cpuBefore = processCpuUs();
    for (auto _ : state) {
        step(screen, i++);
        screen.frame();
        sum.add(screen.last);
    }
    sum.cpuUs = processCpuUs() - cpuBefore;
    sum.divide(double(state.iterations()));
    state.counters["draw_calls"] = sum.drawCalls;
    state.counters["wire_redraws"] = sum.wireRedraws;
    state.counters["allocs"] = sum.allocations;
    gFrames[name] = sum;
}

void BM_FrameAtRest(benchmark::State& state) {
    runFrames(
        state, "at rest", [](Screen& s) { s.shoot("lab-bench-screen.png"); }, [](Screen&, int) {});
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

// A finger on an apparatus with its wires, moving to and fro a few units a frame.
void BM_FrameDraggingApparatus(benchmark::State& state) {
    Point at;
    double startX = 0;
    runFrames(
        state, "dragging",
        [&](Screen& s) {
            // The finger comes down where the apparatus itself is drawn.
            const auto b = s.dragged->getBounds(s.driver->stage().get());
            at = Point(b.x + b.width / 2, b.y + b.height / 2);
            for (double y = b.y + 4; y < b.y + b.height; y += 6)
                for (double x = b.x + 4; x < b.x + b.width; x += 6)
                    if (auto* hit = s.stage().hitTest(Point(x, y)); hit && s.dragged->contains(hit)) {
                        at = Point(x, y);
                        y = x = 1e9;
                    }
            s.touch(TouchPhase::BEGAN, at);
            s.frame();
            // Wires may lie over the apparatus where the finger came down:
            // whichever the touch-down picked, the moves drag this one.
            s.body->currentSelectEquipmentShell = s.dragged;
        },
        [&](Screen& s, int i) {
            if (s.dragged->x() == startX && i > 0) gProblems["dragging"] = "the apparatus did not move";
            at.x += (i / 20) % 2 ? -4 : 4;
            at.y += (i / 20) % 2 ? -2 : 2;
            s.touch(TouchPhase::MOVED, at);
        });
}
BENCHMARK(BM_FrameDraggingApparatus)->Unit(benchmark::kMillisecond)->UseRealTime();

// A finger on a wire's end, taking it off its post and moving it to and fro
// over the bench: the wire follows it and swings on every frame.
void BM_FrameDraggingWireEnd(benchmark::State& state) {
    Point at;
    scene::display::DisplayObject* end = nullptr;
    double startX = 0;
    bool moved = false;
    runFrames(
        state, "dragging wire end",
        [&](Screen& s) {
            // The finger comes down where some loose wire's end is drawn on top.
            for (size_t w = s.wires.size() / 2; w < s.wires.size() && !end; ++w) {
                auto& candidate = *s.wires[w]->h1_mc;
                const auto b = candidate.getBounds(s.driver->stage().get());
                for (double y = b.y + 2; y < b.y + b.height && !end; y += 3)
                    for (double x = b.x + 2; x < b.x + b.width && !end; x += 3)
                        if (auto* hit = s.stage().hitTest(Point(x, y), true); hit == &candidate) {
                            at = Point(x, y);
                            end = &candidate;
                        }
            }
            if (!end) {
                gProblems["dragging wire end"] = "no wire end on top anywhere";
                return;
            }
            startX = end->x();
            s.touch(TouchPhase::BEGAN, at);
            s.frame();
        },
        [&](Screen& s, int i) {
            // The end of the moves before this one, read while the screen stands.
            moved = moved || (end && end->x() != startX);
            at.x += (i / 20) % 2 ? -5 : 5;
            at.y += (i / 20) % 2 ? -3 : 3;
            s.touch(TouchPhase::MOVED, at);
        });
    if (end && !moved) gProblems["dragging wire end"] = "the wire end did not move";
}
BENCHMARK(BM_FrameDraggingWireEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// A finger on the rheostat's slider, moving it along its track: the slider's
// pan changes the resistances and the circuit is solved again on every move.
void BM_FramePanningRheostat(benchmark::State& state) {
    Point at;
    double perBefore = 0;
    bool moved = false;
    runFrames(
        state, "panning rheostat",
        [&](Screen& s) {
            ElecSlideRheostat* rheostat = &s.rheostat();
            at = rheostat->drager->localToGlobal(
                Point(rheostat->drager->width() / 2, rheostat->drager->height() / 2));
            perBefore = rheostat->per;
            s.touch(TouchPhase::BEGAN, at);
            s.frame();
        },
        [&](Screen& s, int i) {
            // The slider of the moves before this one, read while the screen stands.
            moved = moved || s.rheostat().per != perBefore;
            at.x += (i / 25) % 2 ? -6 : 6;
            s.touch(TouchPhase::MOVED, at);
        });
    if (!moved) gProblems["panning rheostat"] = "the slider did not move";
}
BENCHMARK(BM_FramePanningRheostat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The supply switched on in its alternating mode: its output changes sign and
// the circuit is solved again on every frame.
void BM_FrameSupplyAlternating(benchmark::State& state) {
    // Counted while the screen stands: the supply goes with it.
    int stepsByTheBenchmark = 0;
    bool alternating = true;
    runFrames(
        state, "supply alternating",
        [&](Screen& s) {
            ElecPowerStudent* supply = &s.supply();
            // 4 V across its two lamps in series, 2 V each, under their 2.5 V:
            // at more they burn, the loop opens and the solver has nothing to
            // alternate.
            supply->now_ro = supply->rangle_arr[0] * 4 / 240;
            supply->power_open = true;
            supply->bar1_->isBreak = false;
            supply->open_jiao();
            supply->timerHandle();
            supply->diyChanged();
            // The supply's own frame listener steps it once the solver has
            // seen it on in its alternating mode; should the solver not have,
            // the step is made among the frame's listeners and the run says so.
            s.frameListener = [supply, &stepsByTheBenchmark] {
                if (supply->stepping()) return;
                supply->timerHandle();
                ++stepsByTheBenchmark;
            };
        },
        [&](Screen& s, int) { alternating = alternating && s.supply().power_mode == 1; });
    if (!alternating) gProblems["supply alternating"] = "the supply is not in its alternating mode";
    if (stepsByTheBenchmark > 0)
        gProblems["supply alternating"] = "stepped by the benchmark: the solver did not start it";
}
BENCHMARK(BM_FrameSupplyAlternating)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the end of every touch on the bench costs: the snapshot and its notification.
void BM_EndOfTouchSnapshot(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        auto snapshot = s.body->getEquipmentShellDataArray();
        shell::mvc::Notifier().sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, Value(snapshot),
                                                std::string(shell::AppStr::SAVE_RESTORE_UNDO));
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_EndOfTouchSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole recompute of the bench, as any change asks for one.
void BM_BenchRecompute(benchmark::State& state) {
    Screen s;
    auto* changed =
        dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(s.dragged->component().get());
    if (!changed) state.SkipWithError("the dragged shell holds no electrical apparatus");
    for (auto _ : state)
        s.root->solver.checkAllChanged(changed);
}
BENCHMARK(BM_BenchRecompute)->Unit(benchmark::kMillisecond)->UseRealTime();

// An undo step: the whole bench made again from a snapshot.
void BM_UndoRebuild(benchmark::State& state) {
    Screen s;
    const Value snapshot(s.body->getEquipmentShellDataArray());
    s.wires.clear(); // the rebuild makes new wires
    const size_t before = s.root->solver.recomputeCount();
    for (auto _ : state)
        s.body->updateEquipmentContainer(snapshot);
    state.counters["apparatus"] = double(s.body->equipmentContainer->numChildren());
    gRebuildSolves =
        double(s.root->solver.recomputeCount() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_UndoRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// A tap on a toolbox icon as the controller takes it: the notification, a new
// lamp on the 30-apparatus bench (its solve included) and the snapshot request
// the history records. The lamp is taken off again, untimed.
void BM_AddByNotification(benchmark::State& state) {
    Screen s;
    const Value request(platform::lang::Object::make(
        {{"definitionName", Value(LAMP)},
         {"footholdGlobalPoint",
          Value(platform::lang::Object::make({{"x", Value(700)}, {"y", Value(1000)}}))},
         {"dragDistance", Value(30)}}));
    const int before = s.body->equipmentContainer->numChildren();
    for (auto _ : state) {
        s.facade->sendNotification(shell::AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL, request);
        state.PauseTiming();
        auto added = s.body->equipmentContainer->getChildAt(s.body->equipmentContainer->numChildren() - 1);
        s.body->deleteEquipment(added);
        state.ResumeTiming();
    }
    if (s.body->equipmentContainer->numChildren() != before)
        state.SkipWithError("the bench did not come back");
    auto data = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        s.facade->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    if (!data || data->undoArray->length() == 0) state.SkipWithError("no snapshot was recorded");
}
BENCHMARK(BM_AddByNotification)->Unit(benchmark::kMillisecond)->UseRealTime();

// One undo step as the tool bar's button makes it: the history command, its
// announcement, the bench made again from the step below and the solves.
void BM_UndoStep(benchmark::State& state) {
    Screen s;
    s.wires.clear(); // the rebuild makes new wires
    const Value whole(s.body->getEquipmentShellDataArray());
    // The history keeps a step only when the bench differs from the last one:
    // the upper step has one apparatus moved, so undo rebuilds the whole bench.
    s.dragged->setX(s.dragged->x() + 40);
    const Value moved(s.body->getEquipmentShellDataArray());
    for (auto _ : state) {
        state.PauseTiming();
        // After the first undo the whole bench is the last step again: only the
        // moved one is recorded anew.
        for (const Value* step : {&whole, &moved})
            s.facade->sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, *step,
                                       std::string(shell::AppStr::SAVE_RESTORE_UNDO));
        state.ResumeTiming();
        s.facade->sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, Value(),
                                   std::string(shell::AppStr::UNDO));
    }
    state.counters["apparatus"] = double(s.body->equipmentContainer->numChildren());
    // The undo took the moved bench off the history and showed the whole one
    // (the rebuild settles the apparatus, so the bench is not compared with it).
    auto data = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        s.facade->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    const bool undone = data && data->undoArray->length() > 0 && data->restoreArray->length() == 1 &&
                        data->undoArray->get(data->undoArray->length() - 1).asArray() == whole.asArray() &&
                        data->restoreArray->get(0).asArray() == moved.asArray();
    if (!undone)
        state.SkipWithError("the undo did not take back a step");
    else if (s.body->equipmentContainer->numChildren() != APPARATUS + WIRES)
        state.SkipWithError("the undo did not rebuild the bench");
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// One "moved" step of a drag through the bench's handler alone: the shell
// follows, the wire ends on its terminals follow.
void BM_DragStep(benchmark::State& state) {
    Screen s;
    auto touch = std::make_shared<scene::events::Touch>(0);
    touch->setTarget(s.dragged->component().get());
    auto touches = std::make_shared<scene::events::TouchEvent::TouchList>(1, touch);
    auto event = std::make_shared<scene::events::TouchEvent>(scene::events::TouchEvent::TOUCH, touches);
    const double x0 = s.dragged->x() + 40, y0 = s.dragged->y() + 40;
    touch->setPhase(TouchPhase::BEGAN);
    touch->setGlobalX(x0);
    touch->setGlobalY(y0);
    s.body->thisTouch(event);
    s.body->currentSelectEquipmentShell = s.dragged;
    touch->setPhase(TouchPhase::MOVED);
    double dx = 0;
    auto step = [&] {
        dx = dx > 200 ? 0 : dx + 3;
        touch->setGlobalX(x0 + dx);
        touch->setGlobalY(y0 + dx / 2);
        s.body->thisTouch(event);
    };
    for (int i = 0; i < 20; ++i)
        step();
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        step();
    gAllocations["drag step"] = double(AllocationCounter::count() - before) / double(state.iterations());
    if (s.body->currentSelectEquipmentShell.lock() != s.dragged)
        state.SkipWithError("the shell was not dragged");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Where the fill goes: every layer down to the apparatus hidden in turn, the
// frame's render and raster wait beside the whole frame's (medians), with the
// draw calls it takes. A layer whose hiding saves little costs little.
struct LayerCost {
    std::string path;
    double savedUs = 0;
    double draws = 0;
};
std::vector<LayerCost> gLayers;
double gWholeFrameUs = 0, gWholeDraws = 0;

double medianFrameUs(Screen& s, double& draws) {
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        s.frame();
        times.push_back(s.last.renderUs + s.last.gpuUs);
        draws = s.last.drawCalls;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void collectLayers(scene::display::DisplayObject& object, const std::string& path, int depth,
                   std::vector<std::pair<std::string, scene::display::DisplayObject*>>& out) {
    auto* container = dynamic_cast<scene::display::DisplayObjectContainer*>(&object);
    // The bench's apparatus and wires are many of a kind: measured together below.
    if (!container || depth > 4 || dynamic_cast<shell::base::BaseEquipment*>(&object)) return;
    for (int i = 0; i < container->numChildren(); ++i) {
        auto child = container->getChildAt(i);
        if (!child->visible()) continue;
        std::string name = child->classInfo().shortName();
        if (!child->name().empty()) name += "'" + child->name() + "'";
        const std::string childPath = path + "/" + name;
        out.emplace_back(childPath, child.get());
        collectLayers(*child, childPath, depth + 1, out);
    }
}

void BM_FillByLayer(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        gLayers.clear();
        gWholeFrameUs = medianFrameUs(s, gWholeDraws);
        std::vector<std::pair<std::string, scene::display::DisplayObject*>> layers;
        collectLayers(*s.root, "", 0, layers);
        auto measureHidden = [&](const std::string& path,
                                 const std::vector<scene::display::DisplayObject*>& hidden) {
            for (auto* o : hidden)
                o->setVisible(false);
            double draws = 0;
            const double us = medianFrameUs(s, draws);
            for (auto* o : hidden)
                o->setVisible(true);
            gLayers.push_back({path, gWholeFrameUs - us, gWholeDraws - draws});
        };
        for (const auto& [path, object] : layers)
            measureHidden(path, {object});
        std::vector<scene::display::DisplayObject*> wires, apparatus;
        for (int i = 0; i < s.body->equipmentContainer->numChildren(); ++i) {
            auto shell = s.body->equipmentContainer->getChildAt(i);
            auto* equipment = dynamic_cast<laboratory::view::equipment::EquipmentShell*>(shell.get());
            const bool wire = equipment && dynamic_cast<ElecWire*>(equipment->component().get());
            (wire ? wires : apparatus).push_back(shell.get());
        }
        measureHidden("the bench's wires", wires);
        measureHidden("the bench's apparatus", apparatus);
        // A blend mode of its own keeps a wire out of the bench's runs: each wire
        // drawn alone, its line and then its ends, as before runs were drawn.
        for (ElecWire* w : s.wires)
            w->lineLayer().setBlendMode("normal");
        double draws = 0;
        const double alone = medianFrameUs(s, draws);
        // Beside the screen at rest, to tell apart by eye or pixel by pixel.
        s.shoot("lab-bench-screen-wires-alone.png");
        for (ElecWire* w : s.wires)
            w->lineLayer().setBlendMode("auto");
        gLayers.push_back({"each wire drawn alone (negative: what the runs save)", gWholeFrameUs - alone,
                           gWholeDraws - draws});
    }
}
BENCHMARK(BM_FillByLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    laboratory::registerLaboratoryClasses();
    const std::map<std::string, double> milliseconds = bench::runBenchmarks(argc, argv);

    if (!gFrames.empty()) {
        std::printf("\nthe whole screen, %d apparatus and %d wires, per frame (us):\n", APPARATUS, WIRES);
        std::printf("%-20s %8s %8s %9s %8s %8s %9s %9s %6s %7s %7s\n", "", "touches", "tweens", "handlers",
                    "render", "gpu", "total", "all cpu", "draws", "redraws", "allocs");
        for (const auto& [name, f] : gFrames)
            std::printf("%-20s %8.1f %8.1f %9.1f %8.1f %8.1f %9.1f %9.1f %6.0f %7.2f %7.2f\n", name.c_str(),
                        f.touchesUs, f.tweensUs, f.handlersUs, f.renderUs, f.gpuUs, f.totalUs(), f.cpuUs,
                        f.drawCalls, f.wireRedraws, f.allocations);
        std::printf("gpu: the present and the wait for the rasteriser; all cpu: processor time of every\n"
                    "thread, the rasteriser's included (on two cores a frame takes at least half of it)\n");
        bool inBudget = true;
        for (const auto& [name, f] : gFrames)
            inBudget = inBudget && f.totalUs() < FRAME_BUDGET_MS * 1000;
        std::printf("every frame under %.1f ms: %s\n", FRAME_BUDGET_MS, inBudget ? "yes" : "NO");
        if (auto rest = gFrames.find("at rest"); rest != gFrames.end())
            std::printf("a frame at rest builds no wire geometry: %s; allocates nothing: %s\n",
                        rest->second.wireRedraws == 0 ? "yes" : "NO",
                        rest->second.allocations == 0 ? "yes" : "NO");
    }
    if (!gLayers.empty()) {
        std::printf("\nat rest, each layer hidden in turn: render and raster wait saved (us) of %.1f, draws "
                    "saved of %.0f\n",
                    gWholeFrameUs, gWholeDraws);
        for (const auto& layer : gLayers)
            if (std::abs(layer.savedUs) > 150 || std::abs(layer.draws) >= 3)
                std::printf("%9.1f %5.0f  %s\n", layer.savedUs, layer.draws, layer.path.c_str());
    }
    for (const auto& [name, problem] : gProblems)
        std::printf("%s: %s\n", name.c_str(), problem.c_str());
    if (auto t = milliseconds.find("BM_EndOfTouchSnapshot/real_time"); t != milliseconds.end())
        std::printf("end-of-touch snapshot: %.3f ms (goal under %.0f ms): %s\n", t->second,
                    SNAPSHOT_BUDGET_MS, t->second < SNAPSHOT_BUDGET_MS ? "yes" : "NO");
    if (auto t = milliseconds.find("BM_BenchRecompute/real_time"); t != milliseconds.end())
        std::printf("recompute of that bench: %.3f ms (goal under %.1f ms): %s\n", t->second,
                    RECOMPUTE_BUDGET_MS, t->second < RECOMPUTE_BUDGET_MS ? "yes" : "NO");
    if (auto t = milliseconds.find("BM_UndoRebuild/real_time"); t != milliseconds.end())
        std::printf("undo rebuild of that bench: %.1f ms (goal under %.0f ms): %s\n", t->second,
                    REBUILD_BUDGET_MS, t->second < REBUILD_BUDGET_MS ? "yes" : "NO");
    if (auto n = gRebuildSolves; n >= 0)
        std::printf("solves per rebuild: %.2f (goal 1): %s\n", n, n == 1 ? "yes" : "NO");
    if (auto t = milliseconds.find("BM_AddByNotification/real_time"); t != milliseconds.end())
        std::printf(
            "an apparatus added by notification, snapshot included: %.2f ms (goal under %.0f ms): %s\n",
            t->second, ADD_BUDGET_MS, t->second < ADD_BUDGET_MS ? "yes" : "NO");
    if (auto t = milliseconds.find("BM_UndoStep/real_time"); t != milliseconds.end())
        std::printf(
            "an undo step (command, notification, rebuild, solves): %.1f ms (goal under %.0f ms): %s\n",
            t->second, REBUILD_BUDGET_MS, t->second < REBUILD_BUDGET_MS ? "yes" : "NO");
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations once warm: %s\n", name.c_str(), allocations,
                    allocations == 0 ? "none" : "some");
    return 0;
}
