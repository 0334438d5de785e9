// The laboratory screen's toolbox, tool bar and blackboard on a real GL context
// (headless: llvmpipe) and the bundle's atlases, at the logical stage of
// 2048 x 1536 drawn into 1024 x 768. Measures a frame at rest, a frame while
// the toolbox slides and a frame while the diagram grid opens or closes: the
// time of tweens, validation, render and the wait for the rasteriser to finish
// the frame (as a swap waits), the draw calls and the allocations once warm.
#include "bench/BenchScene.h"
#include "bench/RunBenchmarks.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "platform/Trace.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/DriverTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "tween/FullTween.h"
#include "tween/TweenEngine.h"
#include "tween/core/Animation.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using platform::lang::Value;

constexpr int VIEW_WIDTH = 1024, VIEW_HEIGHT = 768;

// One shape serves three roles: the figures of the latest frame, the running sums and the
// averages. The two counts are doubles as well, so an average can be a fraction, such as 3
// allocations over 60 frames giving 0.05.
struct Totals {
    double tweensUs = 0, validationUs = 0, renderUs = 0, rasterUs = 0, drawCalls = 0, allocations = 0;
    double totalUs() const { return tweensUs + validationUs + renderUs + rasterUs; }
};
// Averages keyed by scenario name, filled by run() and read by main() once the benchmarks are
// done. The map is ordered, so the printed rows follow the names rather than the order of
// registration.
std::map<std::string, Totals> gFrames;

// Owns everything one scenario draws. Member order matters: runtime and host come first, so they
// are built before, and destroyed after, the stage, driver and views that follow them.
struct ScreenScene {
    ScreenScene() {
        test::HeadlessGl::ensure();
        // The tween engine is static state that outlives a scene, so it is reset here and again in
        // the destructor to keep one scenario's tweens out of the next.
        tween::TweenEngine::reset();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, VIEW_WIDTH, VIEW_HEIGHT);
        runtime.advanceTime(2);
        bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        shell::AppStr::H = 1536;
        stage().setStageWidth(2048);
        stage().setStageHeight(1536);
        shell::AppStr::sceneStage = driver->stage();
        stage().addChild(under);
        stage().addChild(top);
        popups::view::ModalLayers::attach(top, under);

        auto screen = std::make_shared<scene::display::Sprite>();
        screen->addChild(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440));
        blackboard = std::make_shared<laboratory::view::CircuitDiagramView>();
        blackboard->setY(142);
        screen->addChild(blackboard);
        toolbox = laboratory::view::equipment_tool::EquipmentToolView::create();
        toolbox->setHeight(1536);
        toolbox->setX(1574);
        toolbox->setY(112);
        screen->addChild(toolbox);
        bar = std::make_shared<laboratory::view::SettingToolView>();
        screen->addChild(bar);
        under->addChild(screen);
        model::proxy::ConfigProxy config;
        toolbox->tabBar->setDataProvider(config.getEquipmentToolTabBarCollection());
        bar->setEyeDataProvider(config.getEyeData());
        // Every picture and text is made and uploaded before anything is measured.
        for (int i = 0; i < 30; ++i)
            frame();
    }
    // The body runs before the members are destroyed, so blackboard, toolbox, bar and stage3D are
    // still held while the singletons are reset, and are released only afterwards.
    ~ScreenScene() {
        tween::TweenEngine::reset();
        shell::AppStr::sceneStage.reset();
        under.reset();
        top.reset();
        driver.reset();
        shell::SingletonReset::resetAll();
    }

    scene::display::Stage& stage() const { return *driver->stage(); }
    // Runs one frame in a fixed order: clock, tweens, stage and juggler, drawing, then the wait
    // for GL. Each timestamp ends one phase and starts the next, so the four times add up to the
    // whole frame with no gap.
    void frame() {
        // Read before the first timestamp and again after the last, so counting stays outside the
        // timed span while allocations from all four phases are included. What a scenario's step
        // allocates is not, because it runs before this call.
        const uint64_t allocationsBefore = testsupport::AllocationCounter::count();
        const auto start = Clock::now();
        // The simulated step is fixed at 1000 / 60, about 16.67 ms, however long the real frame
        // takes, so a scenario animates the same way on a slow machine. The clock takes
        // milliseconds; the stage and juggler below take seconds.
        runtime.clock().advance(1000.0 / 60);
        tween::core::Animation::_updateRoot();
        const auto tweened = Clock::now();
        stage().advanceTime(1.0 / 60);
        driver->mainJuggler().advanceTime(1.0 / 60);
        const auto validated = Clock::now();
        bench::renderStage(support, stage(), 2048, 1536);
        const auto rendered = Clock::now();
        // GL may queue commands and return early. Without this wait, unfinished drawing would be
        // charged to the next frame's phases instead of this one's raster time.
        glFinish();
        const auto rastered = Clock::now();
        last.tweensUs = std::chrono::duration<double, std::micro>(tweened - start).count();
        last.validationUs = std::chrono::duration<double, std::micro>(validated - tweened).count();
        last.renderUs = std::chrono::duration<double, std::micro>(rendered - validated).count();
        last.rasterUs = std::chrono::duration<double, std::micro>(rastered - rendered).count();
        last.drawCalls = support.drawCount();
        last.allocations = double(testsupport::AllocationCounter::count() - allocationsBefore);
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<popups::view::TopLevelContainer> top =
        std::make_shared<popups::view::TopLevelContainer>();
    std::shared_ptr<popups::view::UnderLevelContainer> under =
        std::make_shared<popups::view::UnderLevelContainer>();
    std::shared_ptr<laboratory::view::CircuitDiagramView> blackboard;
    std::shared_ptr<laboratory::view::equipment_tool::EquipmentToolView> toolbox;
    std::shared_ptr<laboratory::view::SettingToolView> bar;
    scene::core::RenderSupport support;
    // Overwritten by each frame(), the constructor's included, so a caller has to read it before
    // the next one.
    Totals last;
};

// Builds a fresh scene, warms it, then calls step before each frame with an index that keeps
// counting from warm-up into measurement. The library may call a benchmark several times while it
// settles on an iteration count, and each call starts again with a new scene.
void run(benchmark::State& state, const std::string& name,
         const std::function<void(ScreenScene&, int)>& step) {
    ScreenScene scene;
    int i = 0;
    // Uses up indices 0 to 3, so the animation that a step starts at index 0 begins unmeasured and
    // is already moving when measurement starts at index 4.
    for (int warm = 0; warm < 4; ++warm) {
        step(scene, i++);
        scene.frame();
    }
    Totals sum;
    // The library's own time covers step and frame together, while the sums below hold only what
    // frame() measured. Building and warming the scene fall outside both.
    for (auto _ : state) {
        step(scene, i++);
        scene.frame();
        sum.tweensUs += scene.last.tweensUs;
        sum.validationUs += scene.last.validationUs;
        sum.renderUs += scene.last.renderUs;
        sum.rasterUs += scene.last.rasterUs;
        sum.drawCalls += scene.last.drawCalls;
        sum.allocations += scene.last.allocations;
    }
    const double frames = double(state.iterations());
    // The values are matched to the fields by position and all are doubles, so a changed field
    // order in Totals would compile and silently swap columns.
    const Totals average{sum.tweensUs / frames, sum.validationUs / frames, sum.renderUs / frames,
                         sum.rasterUs / frames, sum.drawCalls / frames,    sum.allocations / frames};
    state.counters["tweens_us"] = average.tweensUs;
    state.counters["validation_us"] = average.validationUs;
    state.counters["render_us"] = average.renderUs;
    state.counters["raster_us"] = average.rasterUs;
    state.counters["draw_calls"] = average.drawCalls;
    state.counters["allocs"] = average.allocations;
    // A repeated call replaces the earlier entry, leaving the averages of the last run.
    gFrames[name] = average;
}

void AtRest(benchmark::State& state) {
    run(state, "at_rest", [](ScreenScene&, int) {});
}

// The toolbox slides out and back, a new slide every 30 frames.
void ToolboxSlides(benchmark::State& state) {
    run(state, "toolbox_slides", [](ScreenScene& scene, int i) {
        if (i % 30 == 0) scene.toolbox->toggleHideButton();
    });
}

// The diagram grid opens and closes, a new tween every 36 frames.
void GridSlides(benchmark::State& state) {
    run(state, "grid_slides", [](ScreenScene& scene, int i) {
        // At 60 frames a second, 36 frames are 0.6 s and the 0.5 s tween fills about 30 of them,
        // so the averages also take in a few frames with the grid still.
        if (i % 36 != 0) return;
        // The direction comes from the current width: 0 opens to 1180, and anything above 0, even
        // a half-open grid, closes to 0.
        tween::FullTween::to(Value(scene.blackboard), 0.5,
                             Value(platform::lang::Object::make(
                                 {{"clipWidth", Value(scene.blackboard->clipWidth() > 0 ? 0.0 : 1180.0)}})));
    });
}

// Wall-clock time is used because llvmpipe rasterises on worker threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(AtRest)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ToolboxSlides)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GridSlides)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already set in the environment, so another video driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    laboratory::registerLaboratoryClasses();
    const std::map<std::string, double> times = bench::runBenchmarks(argc, argv);

    std::printf("\n%-16s %10s %14s %10s %10s %10s %11s %8s\n", "per frame", "tweens us", "validation us",
                "render us", "raster us", "total us", "draw calls", "allocs");
    for (const auto& [name, frame] : gFrames)
        std::printf("%-16s %10.1f %14.1f %10.1f %10.1f %10.1f %11.1f %8.2f\n", name.c_str(), frame.tweensUs,
                    frame.validationUs, frame.renderUs, frame.rasterUs, frame.totalUs(), frame.drawCalls,
                    frame.allocations);
    const auto& rest = gFrames["at_rest"];
    // The average is zero only if no measured frame allocated. One allocation in 1000 frames
    // prints as 0.00 in the table but still gives NO here.
    std::printf("\na frame at rest allocates nothing: %s\n", rest.allocations == 0 ? "yes" : "NO");
    std::printf("every frame under 16.7 ms, the raster wait included: %s\n",
                [] {
                    for (const auto& [name, frame] : gFrames)
                        if (frame.totalUs() > 16700) return false;
                    return true;
                }()
                    ? "yes"
                    : "NO");
    // The verdicts above are only printed; the exit status does not depend on them.
    return 0;
}
