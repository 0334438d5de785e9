// The bench of the laboratory screen on a real headless GL context (llvmpipe
// without a GPU), with the real solver: 30 apparatus of the real kinds and 100
// wires bound between them. The end-of-touch snapshot, an undo rebuild of the
// whole bench (one recompute per apparatus), and a drag step of the bench's
// touch handler with its allocations once warm.
#include "bench/CollectingReporter.h"
#include "circuit/CircuitClasses.h"
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/_BindingPoster.h"
#include "circuit/experimentalapparatus/interfaces/ISolverHost.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/view/BodyView.h"
#include "model/ModelClasses.h"
#include "platform/PlatformClasses.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "popups/PopupsClasses.h"
#include "scene/DriverTestKit.h"
#include "scene/SceneClasses.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "shell/AppStr.h"
#include "shell/ShellClasses.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseEquipment.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Notifier.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/TweenClasses.h"
#include "ui/UiClasses.h"
#include "util/UtilClasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using experimentalapparatus::BASEElectricity;
using experimentalapparatus::electricity::ElecWire;
using physics::view::BodyView;
using physics::view::equipment::EquipmentShellPtr;
using platform::geom::Point;
using platform::lang::Value;
using testsupport::AllocationCounter;

constexpr int APPARATUS = 30;
constexpr int WIRES = 100;
constexpr double SNAPSHOT_BUDGET_MS = 2.0;
constexpr double REBUILD_BUDGET_MS = 200.0;

// The scene root as the apparatus see it: the one solver.
class Root : public scene::display::Sprite, public experimentalapparatus::interfaces::ISolverHost {
  public:
    experimentalapparatus::interfaces::ICircuitSolver* QVR_elec() override { return solver; }
    experimentalapparatus::interfaces::ICircuitSolver* solver = nullptr;
};

struct Kind {
    const char* classType;
    const char* post0;
    const char* post1;
};
constexpr Kind KINDS[] = {
    {"experimentalApparatus.Electricity::Battery", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecLamp", "lightPoster0", "lightPoster1"},
    {"experimentalApparatus.Electricity::DryBattery", "bposter0", "bposter1"},
    {"experimentalApparatus.Electricity::ElecLampHolder", "lightPoster0", "lightPoster1"},
};

struct Bench {
    Bench() {
        test::HeadlessGl::ensure();
        shell::SingletonReset::resetAll();
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        driver = std::make_shared<scene::core::SceneDriver>(
            &scene_test::emptyRootClass(), scene_test::nativeStage(2048, 1536),
            std::make_shared<platform::geom::Rectangle>(0, 0, 2048, 1536), stage3D, "auto",
            Value("baseline"));
        runtime.advanceTime(2);
        shell::AppStr::H = 1536;
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        root->solver = &solver;
        driver->stage()->addChildAt(root, 0);
        body = std::make_shared<BodyView>();
        driver->stage()->addChild(body);

        std::vector<EquipmentShellPtr> placed;
        std::vector<const Kind*> kinds;
        for (int i = 0; i < APPARATUS; ++i) {
            const Kind& kind = KINDS[i % 4];
            EquipmentShellPtr shell = body->addEquipmentShell(kind.classType);
            shell->setX(60 + (i % 6) * 320);
            shell->setY(120 + (i / 6) * 270);
            placed.push_back(shell);
            kinds.push_back(&kind);
        }
        // Each wire joins a terminal to one of an apparatus further on.
        for (int i = 0; i < WIRES; ++i) {
            EquipmentShellPtr shell = body->addEquipmentShell("experimentalApparatus.Electricity::ElecWire");
            auto& w = dynamic_cast<ElecWire&>(*shell->component());
            const size_t a = static_cast<size_t>(i % APPARATUS);
            const size_t b = (a + 1 + static_cast<size_t>(i / APPARATUS)) % APPARATUS;
            bind(w, *w.h1_mc, placed[a], i % 2 ? kinds[a]->post1 : kinds[a]->post0);
            bind(w, *w.h2_mc, placed[b], i % 2 ? kinds[b]->post0 : kinds[b]->post1);
        }
        dragged = placed[7];
        for (int i = 0; i < 10; ++i)
            driver->nextFrame();
    }
    ~Bench() {
        body->equipmentRemoveChildren();
        body->removeFromParent();
        root->removeFromParent();
        driver.reset();
        shell::SingletonReset::resetAll();
        shell::AppStr::H = 0;
    }
    void bind(ElecWire& w, experimentalapparatus::utils::DynamicMovieClip& end,
              const EquipmentShellPtr& target, const char* post) {
        auto sprite = dynamic_cast<BASEElectricity&>(*target->component()).posterMember(post).sprite;
        const auto b = sprite->getBounds(driver->stage().get());
        const Point local = w.globalToLocal(Point(b.x + b.width / 2, b.y + b.height / 2));
        end.setX(local.x);
        end.setY(local.y);
        end.isNearToBinding = end.bindinger.lock()->nearToBinding();
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    circuit::Elect_Update solver;
    std::shared_ptr<Root> root = std::make_shared<Root>();
    std::shared_ptr<BodyView> body;
    EquipmentShellPtr dragged;
};

std::map<std::string, double> gMilliseconds;
std::map<std::string, double> gAllocations;

// What the end of every touch on the bench costs: the snapshot and its notification.
void BM_EndOfTouchSnapshot(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        auto snapshot = b.body->getEquipmentShellDataArray();
        shell::mvc::Notifier().sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, Value(snapshot),
                                                std::string(shell::AppStr::SAVE_RESTORE_UNDO));
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_EndOfTouchSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// An undo step: the whole bench made again from a snapshot.
void BM_UndoRebuild(benchmark::State& state) {
    Bench b;
    const Value snapshot(b.body->getEquipmentShellDataArray());
    for (auto _ : state)
        b.body->updateEquipmentContainer(snapshot);
    state.counters["apparatus"] = double(b.body->equipmentContainer->numChildren());
}
BENCHMARK(BM_UndoRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// One "moved" step of a drag through the bench's handler: the shell follows,
// the wire ends on its terminals follow.
void BM_DragStep(benchmark::State& state) {
    Bench b;
    auto touch = std::make_shared<scene::events::Touch>(0);
    touch->setTarget(b.dragged->component().get());
    auto touches = std::make_shared<scene::events::TouchEvent::TouchList>(1, touch);
    auto event = std::make_shared<scene::events::TouchEvent>(scene::events::TouchEvent::TOUCH, touches);
    const double x0 = b.dragged->x() + 40, y0 = b.dragged->y() + 40;
    touch->setPhase(scene::events::TouchPhase::BEGAN);
    touch->setGlobalX(x0);
    touch->setGlobalY(y0);
    b.body->thisTouch(event);
    // Wires lie in front of every apparatus after a rebuild; whichever the
    // touch-down picked, the steps drag this one.
    b.body->currentSelectEquipmentShell = b.dragged;
    touch->setPhase(scene::events::TouchPhase::MOVED);
    double dx = 0;
    auto step = [&] {
        dx = dx > 200 ? 0 : dx + 3;
        touch->setGlobalX(x0 + dx);
        touch->setGlobalY(y0 + dx / 2);
        b.body->thisTouch(event);
    };
    for (int i = 0; i < 20; ++i)
        step();
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        step();
    gAllocations["drag step"] = double(AllocationCounter::count() - before) / double(state.iterations());
    if (b.body->currentSelectEquipmentShell.lock() != b.dragged)
        state.SkipWithError("the shell was not dragged");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::registerPlatformClasses();
    scene::registerSceneClasses();
    tween::registerTweenClasses();
    util::registerUtilClasses();
    ui::registerUiClasses();
    shell::registerShellClasses();
    model::registerModelClasses();
    popups::registerPopupsClasses();
    circuit::registerCircuitClasses();
    laboratory::registerLaboratoryClasses();
    benchmark::Initialize(&argc, argv);
    bench::CollectingReporter reporter(gMilliseconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (auto t = gMilliseconds.find("BM_EndOfTouchSnapshot/real_time"); t != gMilliseconds.end())
        std::printf(
            "\nend-of-touch snapshot of %d apparatus and %d wires: %.3f ms (goal under %.0f ms): %s\n",
            APPARATUS, WIRES, t->second, SNAPSHOT_BUDGET_MS, t->second < SNAPSHOT_BUDGET_MS ? "yes" : "NO");
    if (auto t = gMilliseconds.find("BM_UndoRebuild/real_time"); t != gMilliseconds.end())
        std::printf("undo rebuild of that bench: %.1f ms (goal under %.0f ms): %s\n", t->second,
                    REBUILD_BUDGET_MS, t->second < REBUILD_BUDGET_MS ? "yes" : "NO");
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations once warm: %s\n", name.c_str(), allocations,
                    allocations == 0 ? "none" : "some");
    return 0;
}
