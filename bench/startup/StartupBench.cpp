// The application's start-up on llvmpipe: from nothing to "loadComplete" and to
// the tiled bench, in this process (the runtime, the window and the classes
// made as main() makes them, frames stepped without waiting) and as a whole
// headless program run for as many frames. To the laboratory clear of the
// splash on the real clock twice: in this process, timed once the runtime and
// its window stand, and as the whole program timed from its process's start,
// which is what a student waits for. Beside it, the save popup's
// thumbnail: the stage at 0.15 from a 1024 x 768 back buffer. "START_UP" alone
// (proxies, sounds, fonts, header, laboratory screen and its mediators) is timed
// by a command standing in the registry for the real one and running it.
#include "app/AppClasses.h"
#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "app/SceneRoot.h"
#include "app/StartupHooks.h"
#include "app/command/PhysicsStartUpCommand.h"
#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"
#include "bench/startup/ProgramStart.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FilePrefetch.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Function.h"
#include "scene/core/SceneDriver.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/manager/RManagerImpl.h"
#include "shell/mvc/SimpleCommand.h"
#include "shell/utils/StageBitmapData.h"
#include "support/TempFolder.h"
#include "tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

std::map<std::string, double> gMilliseconds;
int gFramesToBench = 0;

void registerClasses() {
    app::registerAppClasses();
    app::installStartupHooks();
}

// Runs the real "START_UP" command and keeps how long it took.
class TimedStartUp : public shell::mvc::SimpleCommand {
  public:
    static inline double lastSeconds = 0;

    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsStartUpCommand",
                                              &SimpleCommand::staticClassInfo());
        return info;
    }
    // Gives the stand-in its factory; the benchmark enters it to bind it.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.setFactory([] { return std::make_shared<TimedStartUp>(); });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override {
        const auto begin = std::chrono::steady_clock::now();
        std::make_shared<app::PhysicsStartUpCommand>()->execute(notification);
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
};

// One start-up, as main() runs it, on the manual clock.
class Startup {
  public:
    explicit Startup(bool manualClock = true) {
        shell::SingletonReset::resetAll();
        // The tween roots keep the clock of the runtime they started on.
        tween::TweenEngine::reset();
        shell::AppStr::H = 0;
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        platform::filesystem::FilePrefetch::start(shell::manager::RManagerImpl::startUpFiles());
        platform::Runtime::Options options;
        options.window = true;
        options.manualClock = manualClock;
        options.vsync = false;
        runtime = std::make_unique<platform::Runtime>(options);
        app::PhysicsFacade::getInstance();
        entry = std::make_shared<app::PhysicsMain>(runtime->stage());
        runtime->stage()->addChild(entry);
    }
    ~Startup() {
        entry.reset();
        runtime->stage()->removeChildren();
        runtime.reset();
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        scene::core::SceneDriver::setHandleLostContext(false);
        scene::core::SceneDriver::setMultitouchEnabled(false);
    }

    // The manager exists (and loads) from the GPU context on; listening from
    // then on, after the entry object, hears even a load done in that frame.
    void listenForTheLoad() {
        entry->scene()->addEventListener(
            scene::events::Event::CONTEXT3D_CREATE, platform::lang::Function::fromLambda([this] {
                if (listening) return;
                listening = true;
                shell::manager::RManager::getInstance().addEventListener(
                    shell::events::PreLoadEvent::LOAD_COMPLETE,
                    platform::lang::Function::fromLambda([this] { complete = true; }));
            }));
    }
    bool loaded() const { return complete; }
    bool benchShown() const {
        auto root = std::dynamic_pointer_cast<app::SceneRoot>(entry->scene()->root());
        return root && root->numChildren() > 0;
    }
    // The splash has faded and gone: the laboratory shows clear.
    bool clear() const { return benchShown() && entry->numChildren() == 0; }
    // Frames until `done`; false after 2000 of them.
    template <typename Done> bool framesUntil(Done done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            runtime->advanceToNextFrame();
            ++frames;
        }
        return false;
    }

    test::TempFolder storage;
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<app::PhysicsMain> entry;
    bool listening = false;
    bool complete = false;
    int frames = 0;
};

void ToLoadComplete(benchmark::State& state) {
    for (auto _ : state) {
        Startup startup;
        startup.listenForTheLoad();
        if (!startup.framesUntil([&] { return startup.loaded(); })) state.SkipWithError("no loadComplete");
    }
}

void ToBench(benchmark::State& state) {
    for (auto _ : state) {
        Startup startup;
        if (!startup.framesUntil([&] { return startup.benchShown(); })) state.SkipWithError("no bench");
        gFramesToBench = startup.frames;
    }
    state.counters["frames"] = gFramesToBench;
}

// On the real clock: from the runtime and its window to the laboratory clear of
// the splash, whose fade runs on time however long the frames take.
void ToClearLaboratory(benchmark::State& state) {
    for (auto _ : state) {
        Startup startup(false);
        const auto begin = std::chrono::steady_clock::now();
        while (!startup.clear() && std::chrono::steady_clock::now() - begin < std::chrono::seconds(10))
            startup.runtime->run(1);
        if (!startup.clear()) state.SkipWithError("the splash stayed");
        state.counters["frames"] = static_cast<double>(startup.runtime->frameCount());
    }
}

// The whole program, headless, for the frames the bench took above.
void ProgramToBench(benchmark::State& state) {
    if (gFramesToBench == 0) {
        state.SkipWithError("ToBench did not run");
        return;
    }
    test::TempFolder storage;
    const std::string command = std::string("XDG_DATA_HOME=") + storage.path() +
                                " SDL_VIDEODRIVER=offscreen " + LAB_APP_PATH + " --headless --frames " +
                                std::to_string(gFramesToBench + 1) + " > /dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0) state.SkipWithError("the program failed");
    }
}

// The whole program from its process's start (its libraries loaded, the
// window made) to the laboratory clear of the splash, on the real clock: the
// median of a few starts.
void ProgramToClearLaboratory(benchmark::State& state) {
    constexpr int kStarts = 5;
    for (auto _ : state) {
        std::vector<double> starts;
        for (int i = 0; i < kStarts; ++i) {
            test::TempFolder storage;
            const double ms = bench::ProgramStart::until(LAB_APP_PATH, storage.path(),
                                                         app::PhysicsMain::SPLASH_GONE_TRACE, 10000);
            if (ms < 0) {
                state.SkipWithError("the splash stayed");
                return;
            }
            starts.push_back(ms);
        }
        std::sort(starts.begin(), starts.end());
        state.SetIterationTime(starts[kStarts / 2] / 1000);
        state.counters["fastest"] = starts.front();
        state.counters["slowest"] = starts.back();
    }
}

// "START_UP" alone, inside a whole start-up: the stand-in is bound while the
// facade is made and the real command put back after.
void StartUpAlone(benchmark::State& state) {
    auto& registry = platform::lang::ClassRegistry::instance();
    for (auto _ : state) {
        registry.enter<TimedStartUp>();
        TimedStartUp::lastSeconds = -1;
        {
            Startup startup;
            registry.add(app::PhysicsStartUpCommand::staticClassInfo());
            if (!startup.framesUntil([&] { return startup.benchShown(); }) || TimedStartUp::lastSeconds < 0)
                state.SkipWithError("no bench");
        }
        state.SetIterationTime(TimedStartUp::lastSeconds);
    }
}

void Thumbnail(benchmark::State& state) {
    Startup startup;
    if (!startup.framesUntil([&] { return startup.benchShown(); })) {
        state.SkipWithError("no bench");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::utils::StageBitmapData::getStageBitmapData(0.15));
}

BENCHMARK(ToLoadComplete)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(ToBench)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(ToClearLaboratory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ProgramToBench)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ProgramToClearLaboratory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(StartUpAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(Thumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void goal(const char* what, const std::string& name, double limit) {
    const auto found = gMilliseconds.find(name);
    if (found == gMilliseconds.end()) return;
    std::printf("%s: %.1f ms (goal under %.0f ms): %s\n", what, found->second, limit,
                found->second < limit ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The driver and the start-up trace their steps: lines that would land
    // between the rows of the table.
    platform::setTraceOutput([](std::string_view) {});
    registerClasses();
    platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    bench::CollectingReporter reporter(gMilliseconds, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    goal("start-up to loadComplete", "ToLoadComplete/iterations:5/real_time", 1500);
    goal("start-up to the bench", "ToBench/iterations:5/real_time", 1500);
    goal("the program to the bench", "ProgramToBench/iterations:3/real_time", 1500);
    goal("start-up to the laboratory clear of the splash", "ToClearLaboratory/iterations:3/real_time", 1000);
    goal("the program from its start to the laboratory clear of the splash",
         "ProgramToClearLaboratory/iterations:1/manual_time", 1000);
    goal("\"START_UP\" alone", "StartUpAlone/iterations:5/manual_time", 150);
    goal("thumbnail at 0.15 of 1024 x 768", "Thumbnail/real_time", 20);
    return 0;
}
