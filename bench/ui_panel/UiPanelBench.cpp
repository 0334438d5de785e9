// The toolbox's list: a house panel screen 474 wide with a title bar and 200
// icon tiles in rows, on a real GL context (headless: llvmpipe) and the
// bundle's atlases. Measures one validation after a resize, a scroll frame and
// an idle frame (which should validate nothing), each with its allocations once
// warm, and how often the title is drawn again while only the bar moves.
#include "bench/BenchScene.h"
#include "bench/RunBenchmarks.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/DriverTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "shell/ShellClasses.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/PresetPanelKit.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "ui/controls/Header.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/layout/TiledRowsLayout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using platform::lang::Value;

// Drives one toolbox-like panel through synthetic frames of 1/60 second and averages what each
// costs. Each benchmark builds its own PanelScene, runs four warm frames, then changes one thing,
// or nothing, before each call of frame(), which leaves that frame's figures in `last`. add() sums
// them, and record() divides by the iterations and files the average in gFrames, from which main
// prints a table and three verdicts once the benchmarks are over. The scenes share process-wide
// singletons, which the destructor resets, so two scenes must not be alive at once.
constexpr int WIDTH = 474, HEIGHT = 640, TILES = 200;

// The panel screen, counting its own drawing.
class CountingPanel : public shell::base::BasePanelScreen {
  public:
    // Grows for the panel's whole life, the set-up's frames included. Only the difference across
    // one frame means anything.
    int draws = 0;

  protected:
    void draw() override {
        ++draws;
        BasePanelScreen::draw();
    }
};

// The title's renderer, counting the times its text is laid out again.
class CountingTitle : public ui::controls::text::BitmapFontTextRenderer {
  public:
    // Static because the title's renderer is made inside the header's factory and the bench keeps
    // no pointer to it. It is not reset between scenes, so frame() works with differences here
    // too.
    static inline int draws = 0;

  protected:
    void draw() override {
        ++draws;
        BitmapFontTextRenderer::draw();
    }
};

// Serves as one frame's figures, as a running sum and as an average. The draw and allocation
// counts are doubles so that an average keeps its fraction: one draw in four frames is 0.25.
struct Totals {
    double validationUs = 0, renderUs = 0, panelDraws = 0, titleDraws = 0, allocations = 0;
};
// Filled by record() under the short names that main looks up. The library may run a benchmark
// function several times while it settles the iteration count; each run overwrites the entry, so
// the last one stays.
std::map<std::string, Totals> gFrames;

struct PanelScene {
    PanelScene() {
        // The GL context has to exist before the stage and the textures that use it.
        test::HeadlessGl::ensure();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        // The stage is 40 larger than the panel each way, 514 x 680, and frame() renders at the
        // same size. Change both together.
        driver = scene_test::driverOn(host, stage3D, WIDTH + 40, HEIGHT + 40);
        runtime.advanceTime(2);
        bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        auto& manager = shell::manager::RManager::getInstance();
        using shell::assets::EmbeddedAsset;
        // Registered after the bundle is loaded and before any control with text is made.
        manager.addBitmapFont("SYSTEM_FONT", Value(EmbeddedAsset::get("SystemFont_0_png")),
                              Value(EmbeddedAsset::get("SystemFont_fnt")));

        panel = std::make_shared<CountingPanel>();
        // The texture is looked up when the factory is called, not here, so the atlas must still
        // be registered by then.
        panel->setHeaderFactory(platform::lang::Function::make(0, [](auto) {
            auto header = std::make_shared<ui::controls::Header>();
            header->setBackgroundSkin(preset_test::nineSlice(
                shell::manager::RManager::getInstance().getTexture("textureAtlas1", "title_bg")));
            return Value(header);
        }));
        panel->headerProperties()->setProperty("title", Value("Apparatus"));
        // The factory puts the counting renderer in the header. Without it CountingTitle::draws
        // would stay at 0 and the title's verdict would say nothing.
        panel->headerProperties()->setProperty("titleFactory",
                                               Value(platform::lang::Function::make(0, [](auto) {
                                                   return Value(std::make_shared<CountingTitle>());
                                               })));
        auto layout = std::make_shared<ui::layout::TiledRowsLayout>();
        layout->setGap(8);
        layout->setPadding(12);
        layout->setUseSquareTiles(false);
        panel->setLayout(layout);
        // The two icons take turns, even tiles the lamp and odd ones the cell, so 200 tiles show
        // 100 of each.
        const char* icons[] = {"ElecLamp", "DryBattery"};
        const char* names[] = {"Lamp", "Cell"};
        for (int i = 0; i < TILES; ++i)
            panel->addChild(preset_test::iconTile(icons[i % 2], names[i % 2]));
        panel->setSize(WIDTH, HEIGHT);
        stage().addChild(panel);
        // Every tile is drawn once before anything is measured.
        for (int i = 0; i < 3; ++i)
            frame();
        // Walks down the list in steps of half a panel, 320, so neighbouring stops overlap. The
        // bound goes one panel height past the end and the position is clamped, so the last stop
        // is the very end: with a maximum of 1000 the stops are 0, 320, 640, 960, 1000 and 1000.
        for (double y = 0; y <= panel->maxVerticalScrollPosition() + HEIGHT; y += HEIGHT / 2) {
            panel->setVerticalScrollPosition(std::min(y, panel->maxVerticalScrollPosition()));
            frame();
        }
        // Back to the top, where the local position in Scroll also starts.
        panel->setVerticalScrollPosition(0);
        frame();
    }

    // The panel and the driver are let go before the singletons are reset, while the managers they
    // were built with still stand. The remaining members, the runtime and the host among them, are
    // destroyed only after this body.
    ~PanelScene() {
        panel.reset();
        driver.reset();
        shell::SingletonReset::resetAll();
    }

    scene::display::Stage& stage() const { return *driver->stage(); }
    // Runs one frame and overwrites `last`. The clock is read three times: the first stretch
    // covers both advanceTime calls, the second the rendering. The counters are read before and
    // after, so draws from earlier frames drop out.
    void frame() {
        const uint64_t allocationsBefore = testsupport::AllocationCounter::count();
        const int drawsBefore = panel->draws;
        const int titleBefore = CountingTitle::draws;
        const auto start = Clock::now();
        stage().advanceTime(1.0 / 60);
        driver->mainJuggler().advanceTime(1.0 / 60);
        const auto validated = Clock::now();
        bench::renderStage(support, stage(), WIDTH + 40, HEIGHT + 40);
        const auto rendered = Clock::now();
        last.validationUs = std::chrono::duration<double, std::micro>(validated - start).count();
        last.renderUs = std::chrono::duration<double, std::micro>(rendered - validated).count();
        last.panelDraws = panel->draws - drawsBefore;
        last.titleDraws = CountingTitle::draws - titleBefore;
        // Read after renderStage, so the figure covers validation and rendering together. A count
        // above zero may come from either.
        last.allocations = double(testsupport::AllocationCounter::count() - allocationsBefore);
        // Done after the last clock and allocation reading, so its cost is in none of the figures.
        // Reading pixels back waits for pending drawing, which keeps one frame's work from running
        // into the next frame's times.
        stage3D->context3D()->drawToBitmapData(finish);
    }

    // The runtime and the host are declared first and so destroyed last, after the Stage3D that
    // was made on the host.
    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<CountingPanel> panel;
    scene::core::RenderSupport support;
    platform::display::BitmapData finish{1, 1, true, 0};
    Totals last;
};

void add(Totals& sum, const Totals& frame) {
    sum.validationUs += frame.validationUs;
    sum.renderUs += frame.renderUs;
    sum.panelDraws += frame.panelDraws;
    sum.titleDraws += frame.titleDraws;
    sum.allocations += frame.allocations;
}

// Call it after the measuring loop, when state.iterations() is the number of frames summed. The
// averages go both to the benchmark's own output and to gFrames.
void record(benchmark::State& state, const std::string& name, const Totals& sum) {
    const double frames = double(state.iterations());
    const Totals average{sum.validationUs / frames, sum.renderUs / frames, sum.panelDraws / frames,
                         sum.titleDraws / frames, sum.allocations / frames};
    state.counters["validation_us"] = average.validationUs;
    state.counters["render_us"] = average.renderUs;
    state.counters["panel_draws"] = average.panelDraws;
    state.counters["title_draws"] = average.titleDraws;
    state.counters["allocs"] = average.allocations;
    gFrames[name] = average;
}

// The panel grows and shrinks by 40 each frame: one validation of the panel,
// its bar and its header, and the tiles laid out again.
void Resize(benchmark::State& state) {
    PanelScene scene;
    int i = 0;
    auto step = [&] {
        // Odd steps set 600 and even ones 640, so each step is a real change of height. The four
        // warm steps end at 640, and the first measured one shrinks the panel.
        scene.panel->setHeight(++i % 2 ? HEIGHT - 40 : HEIGHT);
        scene.frame();
    };
    for (int warm = 0; warm < 4; ++warm)
        step();
    Totals sum;
    for (auto _ : state) {
        step();
        add(sum, scene.last);
    }
    record(state, "resize", sum);
}

// The list moves by 6 each frame, down and back.
void Scroll(benchmark::State& state) {
    PanelScene scene;
    double y = 0, direction = 6;
    auto step = [&] {
        // Turns round before a step that would leave the range, so the position stays a multiple
        // of 6. With a maximum of 100 it climbs to 96, where 102 would be too far, and goes back
        // to 90. This needs a scroll range of at least 6.
        if (y + direction < 0 || y + direction > scene.panel->maxVerticalScrollPosition())
            direction = -direction;
        y += direction;
        scene.panel->setVerticalScrollPosition(y);
        scene.frame();
    };
    for (int warm = 0; warm < 4; ++warm)
        step();
    Totals sum;
    for (auto _ : state) {
        step();
        add(sum, scene.last);
    }
    record(state, "scroll", sum);
}

// Nothing changes: nothing should be validated.
void Idle(benchmark::State& state) {
    PanelScene scene;
    // Uses up what the set-up left to do. From here on time passes but the panel is not touched.
    for (int warm = 0; warm < 4; ++warm)
        scene.frame();
    Totals sum;
    for (auto _ : state) {
        scene.frame();
        add(sum, scene.last);
    }
    record(state, "idle", sum);
}

// Only the title bar moves (the outer padding changes): the title keeps its
// laid-out text.
void HeaderMoves(benchmark::State& state) {
    PanelScene scene;
    int i = 0;
    auto step = [&] {
        // The padding goes 6, 0, 6, 0, so the panel has a change to take up in each frame while
        // the title's text stays the same.
        scene.panel->setOuterPaddingTop(++i % 2 ? 6 : 0);
        scene.frame();
    };
    for (int warm = 0; warm < 4; ++warm)
        step();
    Totals sum;
    for (auto _ : state) {
        step();
        add(sum, scene.last);
    }
    record(state, "header_moves", sum);
}

// The time reported for an iteration is wall time for the whole of step(), the read-back included.
// The validation_us and render_us counters give the parts.
BENCHMARK(Resize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Scroll)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Idle)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HeaderMoves)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The last argument, 0, keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    // Must come before the first scene is built, and the scenes are built inside runBenchmarks.
    shell::registerShellClasses();
    const std::map<std::string, double> times = bench::runBenchmarks(argc, argv);

    std::printf("\n%-14s %14s %12s %12s %12s %8s\n", "per frame", "validation us", "render us", "panel draws",
                "title draws", "allocs");
    // The map is sorted, so the rows come by name: header_moves, idle, resize, scroll.
    for (const auto& [name, frame] : gFrames)
        std::printf("%-14s %14.1f %12.1f %12.2f %12.2f %8.2f\n", name.c_str(), frame.validationUs,
                    frame.renderUs, frame.panelDraws, frame.titleDraws, frame.allocations);
    const auto& idle = gFrames["idle"];
    const auto& moves = gFrames["header_moves"];
    const auto& resize = gFrames["resize"];
    // The comparison with exactly 0 is sound because the average of counts is 0 only if no
    // measured frame drew. A single draw in a thousand frames gives NO.
    std::printf("\nidle frames validate nothing: %s\n", idle.panelDraws == 0 ? "yes" : "NO");
    std::printf("the title is not laid out again when only the bar moves: %s\n",
                moves.titleDraws == 0 ? "yes" : "NO");
    std::printf("a warm validation after a resize allocates nothing: %s\n",
                resize.allocations == 0 ? "yes" : "NO");
    return 0;
}
