// The validation queue's own cost: 1,000 controls with empty draws, each changed
// several times per frame, validated once each by one pass. And a nine-slice
// redraw. Both report allocations per warm frame, which must be none.
#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"
#include "platform/display/BitmapData.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/textures/Texture.h"
#include "support/AllocationCounter.h"
#include "ui/UiClasses.h"
#include "ui/core/UIControl.h"
#include "ui/core/ValidationQueue.h"
#include "ui/display/Scale9Image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the validation queue with controls that draw nothing, and the redraw of resized nine-slice
// images. Both benchmarks change their objects, then advance the queue themselves by one frame,
// after three warm frames that are not counted. Times reach gMicroseconds through the reporter,
// while allocations are put in gAllocations by the benchmarks, and main compares both with their
// goals after the run.
constexpr int CONTROLS = 1000;
// Compared with the time of a whole iteration of ValidationPass, so the invalidate calls count
// against it as well as the pass.
constexpr double BUDGET_US = 200;

// Real time per frame (microseconds) and allocations per frame, by benchmark name.
std::map<std::string, double> gMicroseconds;
// Keyed by the words main prints, unlike the map above, whose keys are the library's benchmark
// names.
std::map<std::string, double> gAllocations;

// Its draw only counts, so what is timed is the queue's and the base class's work and not any
// drawing.
class EmptyControl : public ui::core::UIControl {
  public:
    int draws = 0;

  protected:
    void draw() override { ++draws; }
};

// 100 parent controls on the stage, each holding 9 child controls: 1,000 controls
// at two depths, so the pass sorts and orders.
struct ControlScene {
    ControlScene() {
        auto& stage = *quiet.driver->stage();
        // 100 parents with 9 children each make 100 + 900 = 1,000 controls. CONTROLS should stay a
        // multiple of 10, or the total no longer matches the number main prints.
        for (int p = 0; p < CONTROLS / 10; ++p) {
            auto parent = std::make_shared<EmptyControl>();
            stage.addChild(parent);
            controls.push_back(parent);
            for (int c = 0; c < 9; ++c) {
                auto child = std::make_shared<EmptyControl>();
                parent->addChild(child);
                controls.push_back(child);
            }
        }
        queue = ui::core::ValidationQueue::forSceneDriver(quiet.driver.get());
    }

    // Every control changed three times, then one pass.
    void frame() {
        // Makes 3,000 invalidate calls for 1,000 controls. If the queue takes each control once, a
        // frame still ends with 1,000 draws, which the draws/frame counter shows.
        for (const auto& control : controls) {
            control->invalidate("data");
            control->invalidate("size");
            control->invalidate("styles");
        }
        queue->advanceTime(1.0 / 60);
    }

    // Declared first and so destroyed last: the controls and the queue are released while the
    // driver is still there.
    scene_test::QuietDriver quiet;
    std::vector<std::shared_ptr<EmptyControl>> controls;
    std::shared_ptr<ui::core::ValidationQueue> queue;
};

void ValidationPass(benchmark::State& state) {
    ControlScene scene;
    for (int i = 0; i < 3; ++i)
        scene.frame();
    // Starts after the warm frames, so what they allocate stays out of the average.
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = testsupport::AllocationCounter::count();
        scene.frame();
        allocations += testsupport::AllocationCounter::count() - before;
    }
    const double frames = double(state.iterations());
    int draws = 0;
    for (const auto& control : scene.controls)
        draws += control->draws;
    // The draw counts include the three warm frames as well as that first pass, hence the 4. With
    // 1,000 iterations and one draw per control in each pass, 1,004,000 draws over 1,004 passes
    // give 1,000.
    state.counters["draws/frame"] = double(draws) / (frames + 4); // the first pass was the stage's
    state.counters["allocs/frame"] = double(allocations) / frames;
    gAllocations["validation pass"] = double(allocations) / frames;
}

// 100 nine-slice images resized every frame and redrawn by one pass.
void NineSliceRedraw(benchmark::State& state) {
    scene_test::QuietDriver quiet;
    auto pixels = std::make_shared<platform::display::BitmapData>(32, 32, true, 0xFFFFFFFF);
    // Leaves a border of 8 pixels on each side of the 32 x 32 picture: 8 + 16 + 8 = 32.
    const platform::geom::Rectangle grid(8, 8, 16, 16);
    auto textures = std::make_shared<ui::textures::Scale9Textures>(
        scene::textures::Texture::fromBitmapData(pixels, false), &grid);
    std::vector<std::shared_ptr<ui::display::Scale9Image>> images;
    for (int i = 0; i < 100; ++i) {
        // The images share one set of textures, so only their own sizes and quads differ.
        images.push_back(std::make_shared<ui::display::Scale9Image>(textures));
        quiet.driver->stage()->addChild(images.back());
    }
    auto queue = ui::core::ValidationQueue::forSceneDriver(quiet.driver.get());
    int frame = 0;
    auto redraw = [&] {
        // Frame 1 gives a width of 41, frame 49 gives 89 and frame 50 goes back to 40. The width
        // thus differs from the one before in each frame, which keeps a setter from finding
        // nothing to change, and it stays above the 16 that the two borders take.
        ++frame;
        for (const auto& image : images)
            image->setWidth(40 + frame % 50);
        queue->advanceTime(1.0 / 60);
    };
    for (int i = 0; i < 3; ++i)
        redraw();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = testsupport::AllocationCounter::count();
        redraw();
        allocations += testsupport::AllocationCounter::count() - before;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    gAllocations["nine-slice redraw"] = double(allocations) / double(state.iterations());
}

BENCHMARK(ValidationPass)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(NineSliceRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ui::registerUiClasses();
    scene_test::registerDriverTestClasses();
    // Its argument list goes to the library and its console options to the reporter, so it has to
    // be made before both.
    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    bench::CollectingReporter reporter(gMicroseconds, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The library adds "/real_time" to the name because of UseRealTime. Renaming the function or
    // dropping that call means changing this key, or the line is silently left out.
    const auto pass = gMicroseconds.find("ValidationPass/real_time");
    if (pass != gMicroseconds.end()) {
        std::printf("\nvalidation of %d controls: %.1f us per frame (goal under %.0f us): %s\n", CONTROLS,
                    pass->second, BUDGET_US, pass->second < BUDGET_US ? "yes" : "NO");
    }
    for (const auto& [name, allocations] : gAllocations)
        std::printf("%s: %.2f allocations per warm frame (goal 0): %s\n", name.c_str(), allocations,
                    allocations == 0 ? "yes" : "NO");
    return 0;
}
