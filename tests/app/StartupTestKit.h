#pragma once

// The real start-up on an offscreen window and the manual clock: the bundle the
// build made, a storage folder of its own, the application's facade made first
// and the entry object added to the native stage, as main() does it.
#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "app/SceneRoot.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "scene/core/SceneDriver.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/SingletonReset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/SimpleCommand.h"
#include "support/TempFolder.h"
#include "tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace startuptest {

// The start-up command's stand-in, entered in the registry under the real
// command's name before the first facade fills its table. It records its body
// and fails on demand.
class StandInStartUp : public shell::mvc::SimpleCommand {
  public:
    static inline int runs = 0;
    static inline bool fail = false;
    static inline platform::lang::Value body;

    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsStartUpCommand",
                                              &SimpleCommand::staticClassInfo());
        static const bool filled = [] {
            info.setFactory([] { return std::make_shared<StandInStartUp>(); });
            platform::lang::ClassRegistry::instance().add(info);
            return true;
        }();
        (void)filled;
        return info;
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override {
        ++runs;
        body = notification->getBody();
        if (fail) throw platform::lang::Error("the start-up failed on purpose");
    }
};

class StartupFixture : public testing::Test {
  protected:
    StartupFixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        shell::SingletonReset::resetAll();
        // The tween roots keep the clock of the runtime they started on.
        tween::TweenEngine::reset();
        shell::AppStr::H = 0;
        StandInStartUp::staticClassInfo();
        StandInStartUp::runs = 0;
        StandInStartUp::fail = false;
        StandInStartUp::body = platform::lang::Value::null();
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        oldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
        platform::Runtime::Options options;
        options.window = true;
        options.manualClock = true;
        options.vsync = false;
        runtime = std::make_unique<platform::Runtime>(options);
    }
    ~StartupFixture() override {
        entry.reset();
        if (runtime) runtime->stage()->removeChildren();
        runtime.reset();
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        scene::core::SceneDriver::setHandleLostContext(false);
        scene::core::SceneDriver::setMultitouchEnabled(false);
        shell::AppStr::H = 0;
        platform::setTraceOutput(oldTrace);
        platform::filesystem::File::setApplicationDirectory(
            platform::filesystem::File::defaultApplicationDirectory());
    }

    // What main() does once the runtime exists.
    void start() {
        app::PhysicsFacade::getInstance();
        entry = std::make_shared<app::PhysicsMain>(runtime->stage());
        runtime->stage()->addChild(entry);
    }

    // Frames until `done`, at most `maxFrames` of them.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            runtime->advanceToNextFrame();
        return done();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime->advanceToNextFrame();
    }

    std::shared_ptr<app::SceneRoot> root() const {
        auto* driver = entry ? entry->scene().get() : nullptr;
        return driver ? std::dynamic_pointer_cast<app::SceneRoot>(driver->root()) : nullptr;
    }

    test::TempFolder storage;
    std::vector<std::string> traces;
    platform::TraceOutput oldTrace;
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<app::PhysicsMain> entry;
};

} // namespace startuptest
