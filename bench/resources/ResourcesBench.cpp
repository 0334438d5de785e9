// The resource manager's hot calls on a real GL context: the repeated atlas
// registration every apparatus constructor makes, lookups by exact name (with
// the allocations per call beside the time), the prefix lookup of animation
// frames on a 300-region atlas, and the whole start-up load of the bundle.
#include "platform/Runtime.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/XML.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/textures/Texture.h"
#include "shell/SingletonReset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/manager/RManagerImpl.h"
#include "support/AllocationCounter.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using platform::lang::Value;
using testsupport::AllocationCounter;

struct Gpu {
    Gpu() {
        test::HeadlessGl::ensure();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, 256, 256);
        runtime.advanceTime(2);
    }
    ~Gpu() { driver.reset(); }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

// An atlas of `count` regions named "frame0000"..., on one texture.
Value atlasXml(int count) {
    std::string xml = "<TextureAtlas>";
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "frame%04d", i);
        xml += std::string("<SubTexture name=\"") + name + "\" x=\"" + std::to_string(i % 16 * 16) +
               "\" y=\"" + std::to_string(i / 16 * 16) + "\" width=\"16\" height=\"16\"/>";
    }
    return Value(platform::lang::XML::parse(xml + "</TextureAtlas>"));
}

struct Registry {
    explicit Registry(int regions) : manager(std::make_shared<shell::manager::RManagerImpl>()) {
        texture = Value(scene::textures::Texture::fromColor(256, 512, 0xFF808080, false, 1));
        xml = atlasXml(regions);
        manager->addTextureAtlas(name, texture, xml);
    }
    Gpu gpu;
    std::shared_ptr<shell::manager::RManagerImpl> manager;
    const std::string name = "ELEC_LAMP";
    Value texture, xml;
};

void reportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/call"] =
        benchmark::Counter(double(AllocationCounter::count() - before) / double(state.iterations()));
}

void BM_RepeatedAddTextureAtlas(benchmark::State& state) {
    Registry r(16);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.manager->addTextureAtlas(r.name, r.texture, r.xml));
    reportAllocations(state, before);
}
BENCHMARK(BM_RepeatedAddTextureAtlas);

void BM_GetTextureExact(benchmark::State& state) {
    Registry r(16);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.manager->getTexture(r.name, "frame0007"));
    reportAllocations(state, before);
}
BENCHMARK(BM_GetTextureExact);

void BM_GetImageExact(benchmark::State& state) {
    Registry r(16);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.manager->getImage(r.name, "frame0007"));
    reportAllocations(state, before);
}
BENCHMARK(BM_GetImageExact);

// Animation frames are asked for by a prefix that is no region's whole name.
void BM_GetTexturePrefix300(benchmark::State& state) {
    Registry r(300);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.manager->getTexture(r.name, "frame01"));
    reportAllocations(state, before);
}
BENCHMARK(BM_GetTexturePrefix300);

void BM_GetTexturesPrefix300(benchmark::State& state) {
    Registry r(300);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.manager->getTextures(r.name, "frame0"));
}
BENCHMARK(BM_GetTexturesPrefix300);

// The whole start-up load of the bundle's two atlases, on llvmpipe: time until
// "loadComplete", with the manual clock stepped a millisecond at a time.
void BM_StartUpLoad(benchmark::State& state) {
    Gpu gpu;
    platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
    for (auto _ : state) {
        shell::SingletonReset::resetAll();
        bool done = false;
        auto& manager = shell::manager::RManager::getInstance();
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE,
                                 platform::lang::Function::fromLambda([&done] { done = true; }));
        for (int ms = 0; ms < 10000 && !done; ++ms)
            gpu.runtime.advanceTime(1);
        if (!done) state.SkipWithError("the start-up load did not complete");
    }
    shell::SingletonReset::resetAll();
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
