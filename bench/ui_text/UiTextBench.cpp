// Text renderers: the relayout of a long wrapped, centred bitmap-font caption,
// a frame of 100 labels where nothing changed, and how often a native caption
// rasterises and uploads.
#include "platform/text/TextFormat.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "scene/text/TextTestKit.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/controls/Label.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/core/ValidationQueue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::lang::Value;
using ui::controls::Label;
using ui::controls::text::BitmapFontTextRenderer;
using ui::controls::text::TextFieldTextRenderer;
using ui::text::BitmapFontTextFormat;

// Measures three text paths and keeps a figure from each for the verdicts main prints at the end.
// The bitmap-font and label benchmarks run one validation before the loop, then count allocations
// only around the validating call, and leave the average in gAllocations. The native caption
// benchmark counts snapshots through a subclass and leaves its ratio in gCounts. The keys of
// gAllocations are the words printed, while the key in gCounts is looked up by main and must match
// it. A repeated run of a benchmark overwrites its entry.
std::map<std::string, double> gAllocations;
std::map<std::string, double> gCounts;

// 300 characters of words of the test font.
std::string longCaption() {
    std::string text;
    const char* words[] = {"ohm", "volt", "ampere", "series", "parallel", "resistor", "cell", "switch"};
    // Adds whole words until there are at least 300 characters, and the resize below cuts the
    // rest. Five rounds of the eight words give 264 characters, five more words 296, and the next,
    // "resistor", brings it to 305, so the caption ends in "res".
    for (int i = 0; text.size() < 300; ++i) {
        if (!text.empty()) text += ' ';
        text += words[i % 8];
    }
    text.resize(300);
    return text;
}

// One draw of a 300-character caption wrapped at 200 points and centred.
void WrappedCentredRelayout(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto renderer = std::make_shared<BitmapFontTextRenderer>();
    // Size 20 and centred: each line's width has to be known before its glyphs can be placed.
    renderer->setTextFormat(
        std::make_shared<BitmapFontTextFormat>(text_test::blockFont(), 20.0, 0xFFFFFF, "center"));
    renderer->setText(longCaption());
    renderer->setWordWrap(true);
    renderer->setWidth(200);
    // The first layout is left out of the count, as it may allocate what later ones reuse.
    renderer->validate();
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Text, width and format stay the same, so the renderer must be told to draw again. This
        // call is inside the timed loop but outside the allocation count.
        renderer->invalidate("data");
        const uint64_t before = testsupport::AllocationCounter::count();
        renderer->validate();
        allocations += testsupport::AllocationCounter::count() - before;
    }
    // Read from the finished batch, it shows how much one draw lays out.
    state.counters["glyphs"] = renderer->characterBatch()->numQuads();
    state.counters["allocs/draw"] = double(allocations) / double(state.iterations());
    gAllocations["wrapped centred relayout"] = double(allocations) / double(state.iterations());
}

// 100 labels on the stage; frames in which nothing changed.
void UnchangedLabels(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto& stage = *quiet.driver->stage();
    // One format object is shared by all the labels, so the set-up differs only in the text.
    auto format = std::make_shared<BitmapFontTextFormat>(text_test::blockFont());
    std::vector<std::shared_ptr<Label>> labels;
    for (int i = 0; i < 100; ++i) {
        auto label = std::make_shared<Label>();
        label->textRendererProperties()->setProperty("textFormat", Value(format));
        label->setText("reading " + std::to_string(i));
        stage.addChild(label);
        labels.push_back(label);
    }
    auto queue = ui::core::ValidationQueue::forSceneDriver(quiet.driver.get());
    // Takes up whatever making and adding the labels left pending, so the passes in the loop meet
    // labels that have nothing new.
    queue->advanceTime(1.0 / 60);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = testsupport::AllocationCounter::count();
        // The queue is advanced directly, without the stage and without rendering, so the figures
        // hold the cost of the pass alone.
        queue->advanceTime(1.0 / 60);
        allocations += testsupport::AllocationCounter::count() - before;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    gAllocations["100 unchanged labels"] = double(allocations) / double(state.iterations());
}

// Snapshots of a native caption: one per change, none in frames without one.
class CountingRenderer : public TextFieldTextRenderer {
  public:
    // Counted from construction, so a snapshot taken before the first change would be in the ratio
    // as well.
    int snapshots = 0;

  protected:
    void refreshSnapshot() override {
        ++snapshots;
        TextFieldTextRenderer::refreshSnapshot();
    }
};

void NativeCaptionChange(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto& stage = *quiet.driver->stage();
    auto caption = std::make_shared<CountingRenderer>();
    caption->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 14.0, 0xFFFFFF));
    caption->setSize(200, 20);
    stage.addChild(caption);
    int changes = 0, frames = 0;
    for (auto _ : state) {
        // The two texts take turns, "13.0 V" first, so each call really changes the caption.
        caption->setText(changes % 2 ? "12.5 V" : "13.0 V");
        ++changes;
        // Three frames follow each change. A renderer that rasterises once per change gives a
        // ratio of 1, one that does so in each frame gives 3.
        for (int i = 0; i < 3; ++i) {
            caption->validate();
            stage.advanceTime(1.0 / 60);
            ++frames;
        }
    }
    // The division is by changes and not by frames, and the loop has made at least one by now.
    state.counters["snapshots/change"] = double(caption->snapshots) / changes;
    gCounts["native snapshots per change"] = double(caption->snapshots) / changes;
}

// Wall time is used for the figures and to settle the iteration count.
BENCHMARK(WrappedCentredRelayout)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(UnchangedLabels)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(NativeCaptionChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Both registrations come before any benchmark builds a control or a driver.
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Lists only benchmarks that ran, since each adds its own entry. The verdict asks for exactly
    // 0, so one allocation in the whole loop gives NO.
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per warm run (goal 0): %s\n", name.c_str(), allocations,
                    allocations == 0 ? "yes" : "NO");
    // Looked up with find so that a run filtered to other benchmarks prints no line for the
    // caption.
    const auto snapshots = gCounts.find("native snapshots per change");
    if (snapshots != gCounts.end())
        std::printf("native caption: %.2f snapshots per change over 3 frames (goal at most 1): %s\n",
                    snapshots->second, snapshots->second <= 1 ? "yes" : "NO");
    return 0;
}
