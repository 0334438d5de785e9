// Frames of N moving images cut from one atlas, batched by the render pass and
// drawn on a real GL context (headless: llvmpipe without a GPU), beside the
// limit of one draw call: the same vertices, built beforehand, uploaded and
// drawn with one call. Prints the ratio of the two per frame.
#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "scene/DriverTestKit.h"
#include "scene/SceneClasses.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "support/AllocationCounter.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using scene::core::RenderSupport;
using scene::display::Image;
using scene::display::QuadBatch;
using scene::display::Sprite;
using scene::display::Stage;

// The stage in points and the back buffer in pixels: a small target keeps the
// rasteriser's share of the frame small, so the batching cost shows.
constexpr int WIDTH = 1024, HEIGHT = 768;
constexpr int TARGET_WIDTH = 320, TARGET_HEIGHT = 240;

// Real time per frame (microseconds) by benchmark name.
std::map<std::string, double> gMicroseconds;

// A driver on a GL context, a stage of N images from a 4 x 4 grid of atlas
// regions, and a 1 x 1 bitmap whose read-back waits for the GPU to finish.
struct Scene {
    explicit Scene(int count) : host(test::HeadlessGl::makeHost()), finish(1, 1, true, 0) {
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        driver = scene_test::driverOn(*host, stage3D, TARGET_WIDTH, TARGET_HEIGHT);

        auto pixels = std::make_shared<platform::display::BitmapData>(256, 256, true, 0xFF808080);
        atlas = std::make_shared<scene::textures::TextureAtlas>(
            scene::textures::Texture::fromBitmapData(pixels, false));
        for (int i = 0; i < 16; ++i)
            atlas->addRegion("r" + std::to_string(i), {double(i % 4 * 64), double(i / 4 * 64), 64, 64});
        stage = std::make_shared<Stage>(WIDTH, HEIGHT);
        auto layer = std::make_shared<Sprite>();
        stage->addChild(layer);
        for (int i = 0; i < count; ++i) {
            auto image = std::make_shared<Image>(atlas->getTexture("r" + std::to_string(i % 16)));
            image->setScaleX(0.25);
            image->setScaleY(0.25);
            image->setRotation(i * 0.1);
            layer->addChild(image);
            images.push_back(image);
        }
        move(0);
    }
    ~Scene() {
        support.dispose();
        driver.reset();
    }

    void move(int frame) {
        for (size_t i = 0; i < images.size(); ++i) {
            images[i]->setX(std::fmod(i * 7.3 + frame * 1.7, WIDTH));
            images[i]->setY(std::fmod(i * 3.1 + frame * 0.9, HEIGHT));
        }
    }
    void waitForGpu() { stage3D->context3D()->drawToBitmapData(finish); }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<scene::textures::TextureAtlas> atlas;
    std::shared_ptr<Stage> stage;
    std::vector<std::shared_ptr<Image>> images;
    RenderSupport support;
    platform::display::BitmapData finish;
};

// What the application does each frame: move, walk the tree, batch, draw.
void Batched(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    uint64_t allocations = 0;
    auto render = [&] {
        const uint64_t before = testsupport::AllocationCounter::count();
        scene.move(++frame);
        scene.support.nextFrame();
        scene.support.setOrthographicProjection(0, 0, WIDTH, HEIGHT);
        RenderSupport::clear(0x203040, 1.0);
        scene.stage->render(scene.support, 1.0);
        scene.support.finishQuadBatch();
        allocations += testsupport::AllocationCounter::count() - before;
        // The read-back that waits for the GPU allocates; it is the harness, not the frame.
        scene.waitForGpu();
    };
    for (int i = 0; i < 3; ++i)
        render();
    allocations = 0;
    const int callsBefore = scene.stage3D->context3D()->drawCalls();
    for (auto _ : state)
        render();
    const double frames = double(state.iterations());
    state.counters["draw_calls/frame"] = (scene.stage3D->context3D()->drawCalls() - callsBefore) / frames;
    state.counters["support_draws/frame"] = scene.support.drawCount();
    state.counters["allocs/frame"] = double(allocations) / frames;
    state.counters["per_quad"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The limit: the same quads, prebuilt in one batch, uploaded and drawn with one call.
void OneCall(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    QuadBatch prebuilt;
    for (const auto& image : scene.images)
        prebuilt.addImage(*image);
    scene.support.setOrthographicProjection(0, 0, WIDTH, HEIGHT);
    const platform::geom::Matrix projection = scene.support.projectionMatrix();
    auto render = [&] {
        RenderSupport::clear(0x203040, 1.0);
        prebuilt.onVertexDataChanged();
        prebuilt.renderCustom(projection, 1.0, "normal");
        scene.waitForGpu();
    };
    for (int i = 0; i < 3; ++i)
        render();
    const int callsBefore = scene.stage3D->context3D()->drawCalls();
    for (auto _ : state)
        render();
    state.counters["draw_calls/frame"] =
        (scene.stage3D->context3D()->drawCalls() - callsBefore) / double(state.iterations());
    state.counters["per_quad"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(Batched)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(OneCall)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Every scene starts a driver, which traces its start-up: lines that would
    // land between the rows of the table.
    platform::setTraceOutput([](std::string_view) {});
    scene::registerSceneClasses();
    scene_test::registerDriverTestClasses();
    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    bench::CollectingReporter reporter(gMicroseconds, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %14s %14s %7s\n", "images", "batched us", "one call us", "ratio");
    bool within = true;
    for (int n : {1000, 10000}) {
        const std::string suffix = "/" + std::to_string(n) + "/process_time/real_time";
        const auto batched = gMicroseconds.find("Batched" + suffix);
        const auto oneCall = gMicroseconds.find("OneCall" + suffix);
        if (batched == gMicroseconds.end() || oneCall == gMicroseconds.end()) continue;
        const double ratio = batched->second / oneCall->second;
        std::printf("%-8d %14.1f %14.1f %7.2f\n", n, batched->second, oneCall->second, ratio);
        within = within && ratio <= 3.0;
    }
    std::printf("\nwithin 3x of one draw call per frame: %s\n", within ? "yes" : "NO");
    return 0;
}
