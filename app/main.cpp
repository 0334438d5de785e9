#include "app/AppClasses.h"
#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "app/SceneRoot.h"
#include "app/StartupChecks.h"
#include "app/StartupHooks.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FilePrefetch.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Error.h"
#include "platform/system/Settings.h"
#include "shell/Locale.h"
#include "shell/manager/RManagerImpl.h"
#include "util/TraceChannel.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using platform::system::Settings;

namespace {
// Saves of new experiments write under new names, so the hidden file of one
// killed mid-write is never cleaned by a later save of the same name. Any left
// before this process started belongs to no running save of its own.
void removeLeftoverScratchFiles(const std::string& storage, time_t started) {
    using platform::filesystem::FileStream;
    FileStream::removeLeftoverScratchFiles(storage, started);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(storage, error))
        if (entry.is_directory(error) && !entry.is_symlink(error))
            FileStream::removeLeftoverScratchFiles(entry.path().string(), started);
}
} // namespace

int main(int argc, char** argv) {
    const time_t started = std::time(nullptr);
    // A write past the file-size limit then fails with EFBIG like a full disk,
    // through the same "save failed" path, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    Settings settings;
    if (auto error = Settings::load([](const char* name) { return std::getenv(name); }, args, settings)) {
        std::fprintf(stderr, "physicslab: %s\n", error->message.c_str());
        if (error->fromCommandLine) std::fputs("Try 'physicslab --help' for the options.\n", stderr);
        return 2;
    }
    if (settings.help) {
        std::fputs(Settings::usage("physicslab").c_str(), stdout);
        return 0;
    }
    if (settings.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Settings::setCurrent(settings);

    using platform::filesystem::File;
    File::setApplicationDirectory(File::defaultApplicationDirectory());
    File::setApplicationStorageDirectory(File::defaultApplicationStorageDirectory());
    auto fail = [](const std::string& message, int code) {
        std::fprintf(stderr, "physicslab: %s\n", message.c_str());
        return code;
    };
    if (auto error = app::StartupChecks::storage(File::applicationStorageDirectory()->nativePath()))
        return fail(*error, 2);
    removeLeftoverScratchFiles(File::applicationStorageDirectory()->nativePath(), started);
    if (!settings.screenshot.empty())
        if (auto error = app::StartupChecks::screenshot(settings.screenshot)) return fail(*error, 2);

    // The language table read at its first use is the one of the language setting.
    shell::Locale::TYPE = settings.lang;
    // The start-up atlases are read on a thread of their own while this one
    // loads the GL driver and makes the window, which takes it a long while.
    platform::filesystem::FilePrefetch::start(shell::manager::RManagerImpl::startUpFiles());

    app::registerAppClasses();
    app::installStartupHooks();
    // Traces are for developers: printed only when asked for. The utilities and
    // the solver trace through their own channel, which costs nothing while unset.
    if (settings.trace) platform::setTraceEnabled(true);
    if (platform::traceEnabled()) util::TraceChannel::setSink(&platform::trace);

    platform::Runtime::Options options;
    options.window = true;
    // A headless run of a fixed number of frames steps time one frame at a time,
    // so the same run gives the same pictures, and nothing waits.
    options.manualClock = settings.headless && settings.frames > 0;
    options.vsync = !settings.headless;
    options.arguments = settings.arguments;
    try {
        platform::Runtime runtime(options);
        if (auto error = app::StartupChecks::display(settings.headless)) return fail(*error, 1);
        // The facade comes first: every command, mediator and proxy takes it when made.
        app::PhysicsFacade::getInstance();
        // Until the bench is tiled the splash stands on the bench's own tone.
        runtime.stage()->setColor(0x2E3A46);
        auto entry = std::make_shared<app::PhysicsMain>(runtime.stage());
        runtime.stage()->addChild(entry);
        if (settings.frames == 0) return runtime.run();
        int status = 0;
        // run(0) would mean "no limit": a one-frame run has only its last frame.
        if (settings.frames > 1) runtime.run(static_cast<uint64_t>(settings.frames - 1));
        if (runtime.exiting()) return runtime.exitCode();
        if (!settings.screenshot.empty())
            runtime.requestScreenshot(settings.screenshot, [&status](bool ok) { status = ok ? 0 : 1; });
        runtime.run(1);
        if (runtime.exiting()) return runtime.exitCode();
        // The reason is on the screen and on standard error; a run nobody
        // watches learns of it from the status.
        if (app::SceneRoot::startUpFailed()) return 1;
        return status;
    } catch (const platform::lang::Error& e) {
        return fail(e.message(), 1);
    }
}
