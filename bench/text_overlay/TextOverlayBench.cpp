// What the classic display list's overlay costs a frame: typing into a
// focused 400 x 40 field in a 1024 x 768 window (redraw, upload and composite
// of what changed), a frame where nothing changed, and a frame where the list
// shows nothing (which must make no GL call at all). The GPU's work is waited
// for, so llvmpipe's time is counted.
//
// And what a form of eight text inputs on the default (native-view) editor
// costs a frame, one of them focused, while its panel moves and while it stays:
// the scene's frame without a GPU, its allocations once warm, and how often a
// native view is written to (a view-port assignment, or a change of its field).
#include "bench/BenchArguments.h"
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/lang/Function.h"
#include "platform/runtime/OverlayCompositor.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/StageTextTextEditor.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::runtime::OverlayCompositor;

std::map<std::string, double> gAllocations;
std::map<std::string, double> gNativeWrites;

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

// Eight inputs in a panel on a scene without a GPU, the fourth focused.
struct Form {
    scene_test::QuietDriver quiet{1024, 768};
    std::shared_ptr<scene::display::Sprite> panel = std::make_shared<scene::display::Sprite>();
    std::vector<std::shared_ptr<ui::text::StageTextField>> views;
    uint64_t viewPortWrites = 0;

    Form() {
        quiet.driver->stage()->addChild(panel);
        std::vector<std::shared_ptr<ui::controls::TextInput>> inputs;
        for (int i = 0; i < 8; ++i) {
            auto input = std::make_shared<ui::controls::TextInput>();
            input->setText("Input " + std::to_string(i + 1));
            input->setPrompt("prompt");
            input->setSize(300, 36);
            input->setY(i * 44);
            panel->addChild(input);
            inputs.push_back(input);
        }
        inputs[3]->setFocus();
        for (int i = 0; i < 4; ++i)
            quiet.driver->nextFrame();
        // Every valid view-port assignment on a stage reports "complete".
        auto count = platform::lang::Function::fromLambda([this] { ++viewPortWrites; });
        for (const auto& input : inputs) {
            auto& editor = dynamic_cast<ui::controls::text::StageTextTextEditor&>(*input->textEditor());
            views.push_back(editor.stageText());
            views.back()->addEventListener("complete", count);
        }
        if (!inputs[3]->hasFocus()) std::fprintf(stderr, "the form's input did not take the focus\n");
    }
    uint64_t fieldRevisions() const {
        uint64_t sum = 0;
        for (const auto& view : views)
            sum += view->textField()->revision();
        return sum;
    }
};

template <typename Move> void formFrames(benchmark::State& state, const std::string& name, Move move) {
    Form form;
    int frame = 0;
    for (int i = 0; i < 3; ++i) {
        move(form, ++frame);
        form.quiet.driver->nextFrame();
    }
    const uint64_t writes = form.viewPortWrites, revisions = form.fieldRevisions();
    const uint64_t allocations = testsupport::AllocationCounter::count();
    for (auto _ : state) {
        move(form, ++frame);
        form.quiet.driver->nextFrame();
    }
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    gAllocations[name] = double(testsupport::AllocationCounter::count() - allocations) / frames;
    gNativeWrites[name] = double(form.viewPortWrites - writes + form.fieldRevisions() - revisions) / frames;
    state.counters["native_writes_per_frame"] = gNativeWrites[name];
}

// The panel goes back and forth by a pixel: every view follows it.
void FormMovingWithItsPanel(benchmark::State& state) {
    formFrames(state, "form moving", [](Form& form, int frame) { form.panel->setX(frame % 2); });
}
BENCHMARK(FormMovingWithItsPanel)->Unit(benchmark::kMicrosecond);

void FormStill(benchmark::State& state) {
    formFrames(state, "form still", [](Form&, int) {});
}
BENCHMARK(FormStill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::BenchArguments args(argc, argv);
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    benchmark::Initialize(args.argc(), args.argv());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per warm frame (goal 0): %s\n", name.c_str(), allocations,
                    allocations == 0 ? "yes" : "NO");
    if (auto moving = gNativeWrites.find("form moving"); moving != gNativeWrites.end())
        std::printf("form moving: %.2f native writes per frame (goal 8, one per view that moved): %s\n",
                    moving->second, moving->second <= 8 ? "yes" : "NO");
    if (auto still = gNativeWrites.find("form still"); still != gNativeWrites.end())
        std::printf("form still: %.2f native writes per frame (goal 0): %s\n", still->second,
                    still->second == 0 ? "yes" : "NO");
    return 0;
}
