// Buttons: a state change of a labelled button with an icon (restyle, measure,
// lay out), and a tab bar's data refresh, which re-initialises its tabs and
// should make none.
#include "platform/lang/Array.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/text/TextTestKit.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using platform::lang::Value;
using ui::controls::ToggleButton;

std::map<std::string, double> gAllocations;
double gTabsMadePerRefresh = -1;

std::shared_ptr<ToggleButton> styledButton(const scene::text::BitmapFontPtr& font) {
    auto button = std::make_shared<ToggleButton>();
    button->setDefaultSkin(std::make_shared<scene::display::Quad>(80, 28, 0x506080));
    button->setDownSkin(std::make_shared<scene::display::Quad>(80, 28, 0x203050));
    button->setDefaultIcon(std::make_shared<scene::display::Quad>(12, 12, 0xF0A020));
    button->setPadding(6);
    button->setGap(4);
    button->defaultLabelProperties()->setProperty(
        "textFormat", Value(std::make_shared<ui::text::BitmapFontTextFormat>(font, 10.0, 0xFFFFFF)));
    return button;
}

// A button between "up" and "down": skin, icon, label styles, size and layout.
void StateChange(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto button = styledButton(text_test::blockFont());
    button->setLabel(std::string("resistor"));
    quiet.driver->stage()->addChild(button);
    button->validate();
    uint64_t allocations = 0;
    bool selected = false;
    for (auto _ : state) {
        selected = !selected;
        const uint64_t before = testsupport::AllocationCounter::count();
        button->setIsSelected(selected);
        button->validate();
        allocations += testsupport::AllocationCounter::count() - before;
    }
    state.counters["allocs/draw"] = double(allocations) / double(state.iterations());
    gAllocations["state change"] = double(allocations) / double(state.iterations());
}

// A bar of ten tabs whose collection reports an updated item each time.
void TabBarRefresh(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto font = text_test::blockFont();
    int made = 0;
    auto bar = std::make_shared<ui::controls::TabBar>();
    bar->setTabFactory(platform::lang::Function::make(0, [&](auto) {
        ++made;
        return Value(styledButton(font));
    }));
    auto items = platform::lang::Array::make();
    for (int i = 0; i < 10; ++i)
        items->push(Value(std::string("tab ") + char('a' + i)));
    auto data = std::make_shared<ui::data::ListCollection>(Value(items));
    bar->setDataProvider(data);
    bar->setWidth(800);
    quiet.driver->stage()->addChild(bar);
    bar->validate();
    made = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        data->updateItemAt(3);
        const uint64_t before = testsupport::AllocationCounter::count();
        bar->validate();
        allocations += testsupport::AllocationCounter::count() - before;
    }
    state.counters["allocs/refresh"] = double(allocations) / double(state.iterations());
    gAllocations["tab bar refresh"] = double(allocations) / double(state.iterations());
    gTabsMadePerRefresh = double(made) / double(state.iterations());
}

BENCHMARK(StateChange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(TabBarRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A refresh takes every tab out of the group and adds it again, and each
    // change of a dispatcher's listeners installs a new list: a few allocations
    // per tab are the price of the rebuild the tab bar does by design.
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per warm run\n", name.c_str(), allocations);
    if (gTabsMadePerRefresh >= 0)
        std::printf("tab bar refresh: %.2f tabs made per refresh (goal 0): %s\n", gTabsMadePerRefresh,
                    gTabsMadePerRefresh == 0 ? "yes" : "NO");
    return 0;
}
