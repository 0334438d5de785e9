// Cost of one frame update with many running tweens, and what it allocates.
#include "bench/BenchArguments.h"
#include "platform/Runtime.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "tween/FullTween.h"
#include "tween/TweenClasses.h"
#include "tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Measures what one update of the tween engine costs, in time and in heap allocations, with 100
// and with 1000 tweens running. The benchmark gives each Dot its own endless tween on a manual
// clock, then each iteration moves the clock by 16 and updates the root. The counter below is
// raised by the operator new replaced further down, so its difference across the loop takes in
// whatever was allocated through it meanwhile.
std::atomic<long> gAllocations{0};

class Dot : public platform::lang::NativeObject {
  public:
    double x = 0, y = 0, alpha = 1;
    double getX() const { return x; }
    void setX(double v) { x = v; }
    double getY() const { return y; }
    void setY(double v) { y = v; }
    double getAlpha() const { return alpha; }
    void setAlpha(double v) { alpha = v; }
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("bench::Dot", &NativeObject::staticClassInfo());
        return info;
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass() {
        staticClassInfo()
            .property<Dot>("x", &Dot::getX, &Dot::setX)
            .property<Dot>("y", &Dot::getY, &Dot::setY)
            .property<Dot>("alpha", &Dot::getAlpha, &Dot::setAlpha);
    }
};

void FrameUpdate(benchmark::State& state) {
    platform::Runtime::Options options;
    options.manualClock = true;
    platform::Runtime runtime(options);
    // Comes after the new runtime is made: the tween roots keep the clock they started on, and an
    // earlier run's clock went with its runtime.
    tween::TweenEngine::reset();
    std::vector<std::shared_ptr<Dot>> dots;
    for (int i = 0; i < state.range(0); ++i) {
        dots.push_back(std::make_shared<Dot>());
        // Repeating without end keeps the load the same however many iterations the library picks;
        // a single run of 2 seconds would be over after about 125 frames.
        auto vars = platform::lang::Object::make(
            {{"x", 100}, {"y", 50}, {"alpha", 0}, {"repeat", -1}, {"yoyo", true}});
        tween::FullTween::to(platform::lang::Value(dots.back()), 2, platform::lang::Value(vars));
    }
    // Warm up: every tween is prepared on its first render.
    runtime.clock().advance(16);
    tween::core::Animation::_updateRoot();
    // Read only after the warm-up, so what the tweens allocate at their first render stays out of
    // the figure.
    long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        runtime.clock().advance(16);
        tween::core::Animation::_updateRoot();
        tween::BasicTween::_dumpGarbage();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(gAllocations.load() - before) / double(frames);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    tween::TweenEngine::reset();
}
BENCHMARK(FrameUpdate)->Arg(100)->Arg(1000);

} // namespace

// Counts every allocation of the program; the matching deletes free what malloc gave.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc may answer null for a size of 0, so 1 byte is asked for instead and null is left to
    // mean failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    bench::BenchArguments args(argc, argv);
    tween::registerTweenClasses();
    platform::lang::ClassRegistry::instance().enter<Dot>();
    benchmark::Initialize(args.argc(), args.argv());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
