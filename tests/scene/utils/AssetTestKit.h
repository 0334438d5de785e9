#pragma once

#include "../textures/TextureTestKit.h"

#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/utils/AssetManager.h"
#include "support/ManualRuntime.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace assettest {

// The asset manager with its log lines kept (whatever `verbose` says) and its
// queue in view.
class RecordingManager : public scene::utils::AssetManager {
  public:
    using AssetManager::AssetManager;
    using AssetManager::queue;

    std::vector<std::string> lines;
    // Called after each line is kept; tests act at a chosen moment with it.
    std::function<void(std::string_view)> onLog;
    bool logged(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    }
    // The lines that begin with `prefix`, in order.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
    std::vector<std::string> queuedNames() const {
        std::vector<std::string> out;
        for (const auto& entry : queue())
            out.push_back(entry.name);
        return out;
    }

  protected:
    void log(std::string_view message) override {
        lines.emplace_back(message);
        AssetManager::log(message);
        if (onLog) onLog(message);
    }
};

// A Stage3D host whose posted work (context creation, upload completions) runs
// on the manual runtime's loop, as the real host's does.
class LoopHost : public texturetest::ManualStage3DHost {
  public:
    using ManualStage3DHost::ManualStage3DHost;
    void post(std::function<void()> task) override {
        platform::Runtime::current().setTimeout(std::move(task), 0);
    }
};

// A manual runtime, a current driver with a live recording context (lost
// contexts handled), a bundle folder of the test's own, and a manager.
class AssetFixture : public testing::Test {
  protected:
    AssetFixture()
        : host([this](std::string_view p,
                      texturetest::Stage3DHost& h) -> std::shared_ptr<texturetest::Context3D> {
              auto context = std::make_shared<texturetest::SpyContext>(
                  std::make_shared<texturetest::PixelBackend>(), std::string(p), &h);
              contexts.push_back(context);
              return context;
          }) {
        scene::core::SceneDriver::setHandleLostContext(true);
        stage3D = std::make_shared<texturetest::Stage3D>(host);
        driver = std::make_shared<scene::core::SceneDriver>(
            &scene_test::emptyRootClass(), scene_test::nativeStage(1024, 768),
            std::make_shared<platform::geom::Rectangle>(0, 0, 1024, 768), stage3D, "auto",
            platform::lang::Value("baseline"));
        runtime.advanceTime(platform::runtime::TimerQueue::kMinimumDelay);
        platform::filesystem::File::setApplicationDirectory(bundle.path());
        manager = std::make_shared<RecordingManager>();
    }
    ~AssetFixture() override {
        manager.reset();
        driver.reset();
        scene::core::SceneDriver::setHandleLostContext(false);
        platform::filesystem::File::setApplicationDirectory(
            platform::filesystem::File::defaultApplicationDirectory());
    }

    // Loads the queue, turning the loop a millisecond at a time until the run
    // ends; the progress values reported are kept.
    bool load(int maxMs = 1000) {
        progress.clear();
        manager->loadQueue([this](double ratio) { progress.push_back(ratio); });
        return turnUntil([this] { return !manager->isLoading(); }, maxMs);
    }
    bool turnUntil(const std::function<bool()>& done, int maxMs = 1000) {
        for (int ms = 0; ms < maxMs && !done(); ++ms)
            runtime.advanceTime(1);
        return done();
    }
    void loseContext() { stage3D->simulateContextLoss(); }
    texturetest::SpyContext& context() { return *contexts.back(); }

    // `relative` below the bundle folder ("app:///" + relative), with `bytes` in it.
    std::string put(const std::string& relative, std::string_view bytes) {
        test::TempFolder::write(bundle / relative, bytes);
        return relative;
    }

    test::ManualRuntime runtime;
    test::TempFolder bundle;
    std::vector<std::shared_ptr<texturetest::SpyContext>> contexts;
    LoopHost host;
    std::shared_ptr<texturetest::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<RecordingManager> manager;
    std::vector<double> progress;
};

inline std::string bytesOf(const platform::utils::ByteArray& bytes) {
    return std::string(bytes.data().begin(), bytes.data().end());
}

} // namespace assettest
