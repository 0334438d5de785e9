// A layout group of 500 quads laid out by each layout, without virtualization,
// and the vertical layout's virtual pass over the same quads. Each reports the
// time per pass and the allocations per warm pass, which must be none; an idle
// frame must run no pass at all.
#include "bench/CollectingReporter.h"
#include "platform/Trace.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/controls/LayoutGroup.h"
#include "ui/core/ValidationQueue.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/TiledRowsLayout.h"
#include "ui/layout/VerticalLayout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures how long laying out 500 quads takes and whether a warm pass allocates, for a group
// under each of three layouts and for the vertical layout called directly. The group benchmarks
// share GroupPass, which marks the group for layout and steps the validation queue by hand instead
// of running the driver's whole frame. The benchmarks leave allocations and idle passes in the
// maps below, the reporter fills in the times, and main compares them with their goals at the end.
constexpr int ITEMS = 500;
constexpr double BUDGET_US = 200;

std::map<std::string, double> gMicroseconds;
std::map<std::string, double> gAllocations;
std::map<std::string, double> gIdlePasses;

// Each draw() the queue asks for counts as one pass, so a step that leaves the count unchanged
// laid nothing out.
class CountingGroup : public ui::controls::LayoutGroup {
  public:
    int draws = 0;

  protected:
    void draw() override {
        ++draws;
        LayoutGroup::draw();
    }
};

void GroupPass(benchmark::State& state, const std::string& name,
               const std::function<ui::layout::ILayoutPtr()>& makeLayout) {
    scene_test::QuietDriver quiet;
    auto group = std::make_shared<CountingGroup>();
    group->setLayout(makeLayout());
    group->setWidth(800);
    // The sizes run from 10 to 16 wide and 10 to 14 high, so the items are not all alike: item 8
    // is 11 by 13.
    for (int i = 0; i < ITEMS; ++i)
        group->addChild(std::make_shared<scene::display::Quad>(10 + i % 7, 10 + i % 5));
    quiet.driver->stage()->addChild(group);
    auto queue = ui::core::ValidationQueue::forSceneDriver(quiet.driver.get());
    auto frame = [&] { queue->advanceTime(1.0 / 60); };
    // Storage that grows on early passes should have its size before anything is counted.
    // readjustLayout() is what gives each later frame a pass to run.
    for (int i = 0; i < 3; ++i) {
        group->readjustLayout();
        frame();
    }
    // Frames with nothing changed.
    const int before = group->draws;
    for (int i = 0; i < 10; ++i)
        frame();
    // A group that asks for no layout by itself gives 0 here; one redrawn in each of these frames
    // would give 10.
    gIdlePasses[name] = group->draws - before;

    uint64_t allocations = 0;
    for (auto _ : state) {
        group->readjustLayout();
        // The count starts after readjustLayout(), so only the pass itself is charged for
        // allocations, while the measured time takes in both calls.
        const uint64_t start = testsupport::AllocationCounter::count();
        frame();
        allocations += testsupport::AllocationCounter::count() - start;
    }
    gAllocations[name] = double(allocations) / double(state.iterations());
    state.counters["allocs/pass"] = gAllocations[name];
}

void HorizontalGroup(benchmark::State& state) {
    GroupPass(state, "horizontal", [] { return std::make_shared<ui::layout::HorizontalLayout>(); });
}
void VerticalGroup(benchmark::State& state) {
    GroupPass(state, "vertical", [] { return std::make_shared<ui::layout::VerticalLayout>(); });
}
void TiledRowsGroup(benchmark::State& state) {
    GroupPass(state, "tiled rows", [] {
        auto tiles = std::make_shared<ui::layout::TiledRowsLayout>();
        tiles->setGap(20);
        tiles->setUseSquareTiles(false);
        return tiles;
    });
}

// The virtual pass as a virtualizing owner runs it: the created items only.
void VerticalVirtual(benchmark::State& state) {
    auto layout = std::make_shared<ui::layout::VerticalLayout>();
    layout->setTypicalItem(std::make_shared<scene::display::Quad>(40, 12));
    // The layout is told of 1000 items on either side of the 500 it is handed, 2500 in all, of
    // which 2000 exist only as counts.
    layout->setBeforeVirtualizedItemCount(1000);
    layout->setAfterVirtualizedItemCount(1000);
    ui::layout::LayoutItems items;
    for (int i = 0; i < ITEMS; ++i)
        items.push_back(std::make_shared<scene::display::Quad>(10 + i % 7, 10 + i % 5));
    ui::layout::ViewPortBounds bounds;
    bounds.explicitWidth = 300;
    bounds.explicitHeight = 400;
    // One result is made here and handed to each pass; making it within the counted span would add
    // an allocation to every pass.
    auto result = std::make_shared<ui::layout::LayoutBoundsResult>();
    for (int i = 0; i < 3; ++i)
        layout->layout(items, &bounds, result);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t start = testsupport::AllocationCounter::count();
        layout->layout(items, &bounds, result);
        allocations += testsupport::AllocationCounter::count() - start;
    }
    gAllocations["vertical virtual"] = double(allocations) / double(state.iterations());
    state.counters["allocs/pass"] = gAllocations["vertical virtual"];
}

// The unit matters beyond the table: main compares the collected times with BUDGET_US, so all four
// are registered in microseconds.
BENCHMARK(HorizontalGroup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(VerticalGroup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(TiledRowsGroup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(VerticalVirtual)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Only the tables and the goal lines: the drivers' start-up lines are not results.
    platform::setTraceOutput([](std::string_view) {});
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    benchmark::Initialize(&argc, argv);
    bench::CollectingReporter reporter(gMicroseconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const auto& [name, us] : gMicroseconds)
        std::printf("%s: %.1f us per pass of %d items (goal under %.0f us): %s\n", name.c_str(), us, ITEMS,
                    BUDGET_US, us < BUDGET_US ? "yes" : "NO");
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per warm pass (goal 0): %s\n", name.c_str(), allocations,
                    allocations == 0 ? "yes" : "NO");
    // The virtual benchmark has no group and so no entry here; a benchmark filtered out on the
    // command line adds none to any map.
    for (const auto& [name, passes] : gIdlePasses)
        std::printf("%s: %.0f passes in 10 idle frames (goal 0): %s\n", name.c_str(), passes,
                    passes == 0 ? "yes" : "NO");
    return 0;
}
