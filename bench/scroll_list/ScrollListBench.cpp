// A scrolling list of N buttons (atlas skins, bitmap-font labels) in a scroll
// container with a vertical layout, on a real GL context (headless: llvmpipe)
// with a small target. Each benchmark frame is one frame of the program: touches
// delivered, "enterFrame", tweens and the validation pass, then the render. The
// list is dragged one step per frame, thrown (gliding, cut past the end and
// snapped back), or wheeled. Prints, per frame, the validation pass, the
// render's CPU time, draw calls, layout passes and allocations.
#include "bench/BenchScene.h"
#include "bench/RunBenchmarks.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/events/MouseEvent.h"
#include "platform/lang/Object.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchProcessor.h"
#include "scene/text/TextTestKit.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/controls/Button.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/layout/VerticalLayout.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr double ROW = 28, GAP = 4;

// A vertical layout that counts its passes: a scroll frame should make none.
class CountingLayout : public ui::layout::VerticalLayout {
  public:
    ui::layout::LayoutBoundsResultPtr layout(ui::layout::LayoutItems& items,
                                             const ui::layout::ViewPortBounds* viewPortBounds,
                                             ui::layout::LayoutBoundsResultPtr result) override {
        ++passes;
        return VerticalLayout::layout(items, viewPortBounds, std::move(result));
    }
    int passes = 0;
};

struct Totals {
    double validationUs = 0, renderUs = 0, drawCalls = 0, layouts = 0, allocations = 0;
};
std::map<std::string, Totals> gFrames;
// Frames of a throw that allocate, per flick: those that make a tween (the cut
// at the end starts the snap back, the end of the scroll the bar's fade).
std::map<int64_t, double> gAllocatingFramesPerFlick;

struct ListScene {
    explicit ListScene(int count) : gl(WIDTH, HEIGHT), font(text_test::blockFont()) {
        auto pixels = std::make_shared<platform::display::BitmapData>(128, 64, true, 0xFF506080);
        atlas = std::make_shared<scene::textures::TextureAtlas>(
            scene::textures::Texture::fromBitmapData(pixels, false));
        atlas->addRegion("up", {0, 0, 64, 32});
        atlas->addRegion("down", {64, 0, 64, 32});
        list = std::make_shared<ui::controls::ScrollContainer>();
        list->setSize(WIDTH, HEIGHT);
        list->setHorizontalScrollPolicy("off");
        list->setVerticalMouseWheelScrollStep(ROW + GAP);
        layout = std::make_shared<CountingLayout>();
        layout->setGap(GAP);
        list->setLayout(layout);
        auto format = std::make_shared<ui::text::BitmapFontTextFormat>(font, 10.0, 0xFFFFFF, "left");
        const platform::lang::Value labelProperties(
            platform::lang::Object::make({{"textFormat", platform::lang::Value(format)}}));
        for (int i = 0; i < count; ++i) {
            auto button = std::make_shared<ui::controls::Button>();
            auto skin = std::make_shared<scene::display::Image>(atlas->getTexture("up"));
            skin->setWidth(WIDTH - 20);
            skin->setHeight(ROW);
            button->setDefaultSkin(skin);
            button->setDownSkin(std::make_shared<scene::display::Image>(atlas->getTexture("down")));
            button->setDefaultLabelProperties(labelProperties);
            button->setLabel(std::string("row ") + char('a' + i / 26 % 26) + char('a' + i % 26));
            list->addChild(button);
        }
        stage().addChild(list);
        for (int i = 0; i < 3; ++i)
            frame();
        // Every row is drawn once before anything is measured: a label's first
        // drawing builds its glyph batch, which is the row's cost, not a frame's.
        const double maximum = list->maxVerticalScrollPosition();
        for (double position = 0; position <= maximum + HEIGHT; position += HEIGHT / 2) {
            list->setVerticalScrollPosition(std::min(position, maximum));
            frame();
        }
        list->setVerticalScrollPosition(0);
        frame();
    }

    scene::display::Stage& stage() const { return *gl.driver->stage(); }
    // One frame: input, "enterFrame", tweens and validation, render.
    void frame() {
        const uint64_t allocationsBefore = testsupport::AllocationCounter::count();
        const int layoutsBefore = layout->passes;
        const int callsBefore = gl.context().drawCalls();
        const auto start = Clock::now();
        gl.driver->touchProcessor()->advanceTime(1.0 / 60);
        stage().advanceTime(1.0 / 60);
        gl.driver->mainJuggler().advanceTime(1.0 / 60);
        const auto validated = Clock::now();
        bench::renderStage(support, stage(), WIDTH, HEIGHT);
        const auto rendered = Clock::now();
        last.validationUs = std::chrono::duration<double, std::micro>(validated - start).count();
        last.renderUs = std::chrono::duration<double, std::micro>(rendered - validated).count();
        last.drawCalls = gl.context().drawCalls() - callsBefore;
        last.layouts = layout->passes - layoutsBefore;
        last.allocations = double(testsupport::AllocationCounter::count() - allocationsBefore);
        // The read-back that waits for the GPU is the harness, not the frame.
        gl.context().drawToBitmapData(finish);
    }
    void touch(std::string_view phase, double y) { gl.driver->touchProcessor()->enqueue(0, phase, 100, y); }
    void wheel(int delta) {
        auto event = std::make_shared<platform::events::MouseEvent>(platform::events::MouseEvent::MOUSE_WHEEL,
                                                                    true, false, 100, 100, false, false,
                                                                    false, false, delta);
        event->setStageX(100);
        event->setStageY(100);
        gl.driver->nativeStage()->dispatchEvent(event);
    }

    scene_test::GlDriver gl;
    scene::text::BitmapFontPtr font;
    std::shared_ptr<scene::textures::TextureAtlas> atlas;
    std::shared_ptr<ui::controls::ScrollContainer> list;
    std::shared_ptr<CountingLayout> layout;
    scene::core::RenderSupport support;
    platform::display::BitmapData finish{1, 1, true, 0};
    Totals last;
};

void record(benchmark::State& state, const std::string& name, const Totals& sum, double frames = -1) {
    if (frames < 0) frames = double(state.iterations());
    const Totals average{sum.validationUs / frames, sum.renderUs / frames, sum.drawCalls / frames,
                         sum.layouts / frames, sum.allocations / frames};
    state.counters["validation_us"] = average.validationUs;
    state.counters["render_us"] = average.renderUs;
    state.counters["draw_calls"] = average.drawCalls;
    state.counters["layouts"] = average.layouts;
    state.counters["allocs"] = average.allocations;
    gFrames[name + "/" + std::to_string(state.range(0))] = average;
}

void add(Totals& sum, const Totals& frame) {
    sum.validationUs += frame.validationUs;
    sum.renderUs += frame.renderUs;
    sum.drawCalls += frame.drawCalls;
    sum.layouts += frame.layouts;
    sum.allocations += frame.allocations;
}

// The finger moves one step per frame, down the list and back up.
void Drag(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    double y = 200;
    double direction = -1;
    scene.touch("began", y);
    scene.frame();
    for (int i = 0; i < 20; ++i) { // past the threshold, and warm
        y += direction;
        scene.touch("moved", y);
        scene.frame();
    }
    Totals sum;
    for (auto _ : state) {
        y += direction * 2;
        if (y < 20 || y > 220) direction = -direction;
        scene.touch("moved", y);
        scene.frame();
        add(sum, scene.last);
    }
    scene.touch("ended", y);
    scene.frame();
    record(state, "drag", sum);
}

// Flicks towards the end: the list glides, is cut past the end and snaps back;
// each flick starts where the last one ended.
void Throw(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    auto flick = [&] {
        scene.list->stopScrolling();
        scene.list->scrollToPosition(
            NAN,
            scene.list->verticalScrollPosition() < 100 ? scene.list->maxVerticalScrollPosition() + 400 : -400,
            1.5);
    };
    flick();
    for (int i = 0; i < 3; ++i)
        scene.frame();
    Totals sum;
    int flicks = 0;
    int allocatingFrames = 0;
    for (auto _ : state) {
        // The frame that starts a flick makes its tweens: counted apart.
        const bool starts = !scene.list->isScrolling();
        if (starts) {
            flick();
            ++flicks;
        }
        scene.frame();
        if (starts) continue;
        add(sum, scene.last);
        if (scene.last.allocations > 0) ++allocatingFrames;
    }
    state.counters["flicks"] = flicks;
    gAllocatingFramesPerFlick[state.range(0)] = flicks ? double(allocatingFrames) / flicks : 0;
    record(state, "throw", sum, double(state.iterations() - flicks));
}

// A wheel notch every ten frames, down and then back up.
void Wheel(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    int delta = -3;
    for (int i = 0; i < 20; ++i) {
        if (i % 10 == 0) scene.wheel(delta);
        scene.frame();
    }
    Totals sum;
    for (auto _ : state) {
        if (++frame % 10 == 0) {
            if (scene.list->verticalScrollPosition() >= scene.list->maxVerticalScrollPosition()) delta = 3;
            if (scene.list->verticalScrollPosition() <= 0) delta = -3;
            scene.wheel(delta);
        }
        scene.frame();
        add(sum, scene.last);
    }
    record(state, "wheel", sum);
}

BENCHMARK(Drag)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Throw)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Wheel)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::setTraceOutput([](std::string_view) {});
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    const std::map<std::string, double> times = bench::runBenchmarks(argc, argv);

    std::printf("\n%-12s %14s %12s %11s %8s %8s\n", "per frame", "validation us", "render us", "draw calls",
                "layouts", "allocs");
    bool within = true;
    for (const auto& [name, frame] : gFrames) {
        std::printf("%-12s %14.1f %12.1f %11.1f %8.2f %8.2f\n", name.c_str(), frame.validationUs,
                    frame.renderUs, frame.drawCalls, frame.layouts, frame.allocations);
        if (name.ends_with("/500"))
            within = within && frame.validationUs + frame.renderUs < 3000 && frame.layouts == 0 &&
                     (name.starts_with("throw") || frame.allocations == 0);
    }
    for (const auto& [count, frames] : gAllocatingFramesPerFlick) {
        std::printf("throw/%-6lld frames that allocate, per flick: %.2f (snap back and fade tweens)\n",
                    static_cast<long long>(count), frames);
    }
    std::printf("\nat 500 items a scroll frame under 3 ms, without a layout pass, and without an "
                "allocation but where a tween starts: %s\n",
                within ? "yes" : "NO");
    return 0;
}
