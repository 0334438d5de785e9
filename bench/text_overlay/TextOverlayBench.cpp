// What the classic display list's overlay costs a frame: typing into a
// focused 400 x 40 field in a 1024 x 768 window (redraw, upload and composite
// of what changed), a frame where nothing changed, and a frame where the list
// shows nothing (which must make no GL call at all). The GPU's work is waited
// for, so llvmpipe's time is counted.
#include "bench/BenchArguments.h"
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/runtime/OverlayCompositor.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using platform::runtime::OverlayCompositor;

struct Window {
    platform::Runtime runtime{options()};
    std::shared_ptr<platform::text::TextField> field;

    static platform::Runtime::Options options() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::Runtime::Options o;
        o.window = true;
        o.manualClock = true;
        o.vsync = false;
        return o;
    }

    void addFocusedField() {
        field = platform::text::TextField::make();
        field->setType("input");
        field->setDefaultTextFormat(platform::text::TextFormat("Verdana", 16, 0x000000));
        field->setBackground(true);
        field->setBorder(true);
        field->setX(300);
        field->setY(360);
        field->setWidth(400);
        field->setHeight(40);
        runtime.stage()->addChild(field);
        runtime.stage()->setFocus(field);
    }
};

// Times one overlay frame, the GPU's share included.
template <typename Before> void frames(benchmark::State& state, Window& w, Before before) {
    OverlayCompositor overlay;
    double now = 0;
    overlay.render(*w.runtime.stage(), 1024, 768, now);
    glFinish();
    for (auto _ : state) {
        before();
        auto start = std::chrono::steady_clock::now();
        overlay.render(*w.runtime.stage(), 1024, 768, now += 16);
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["gl_frames"] = double(overlay.stats().frames);
    state.counters["uploaded_px_per_frame"] =
        double(overlay.stats().pixelsDrawn) / double(std::max<int64_t>(state.iterations(), 1));
}

void Typing(benchmark::State& state) {
    Window w;
    w.addFocusedField();
    int typed = 0;
    frames(state, w, [&] {
        // A line of typing, then the field starts again.
        if (++typed % 40 == 0) w.field->setText("");
        w.field->typeText("m");
    });
}
BENCHMARK(Typing)->UseManualTime()->Unit(benchmark::kMicrosecond);

void NothingChanged(benchmark::State& state) {
    Window w;
    w.addFocusedField();
    w.field->setText("a line that does not change");
    w.runtime.stage()->setFocus(nullptr);
    frames(state, w, [] {});
}
BENCHMARK(NothingChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

void EmptyList(benchmark::State& state) {
    Window w;
    frames(state, w, [] {});
}
BENCHMARK(EmptyList)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
