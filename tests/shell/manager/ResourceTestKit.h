#pragma once

// A real headless GL context under a current scene driver, the manual loop, the
// bundle the build made, and the log kept line by line: what the resource
// manager needs to run as it does at start-up.
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Value.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "shell/Locale.h"
#include "shell/SingletonReset.h"
#include "shell/logging/ILog.h"
#include "shell/logging/Printer.h"
#include "shell/manager/RManager.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace resourcetest {

// Each print as one line, its values joined by " - ".
class LineLog : public shell::logging::ILog {
  public:
    void print(std::span<const platform::lang::Value> rest) override { lines.push_back(join(rest)); }
    void errorPrint(std::span<const platform::lang::Value> rest) override { lines.push_back(join(rest)); }
    void clear() override { lines.clear(); }
    std::vector<std::string> lines;

  private:
    static std::string join(std::span<const platform::lang::Value> rest) {
        std::string out;
        for (const auto& v : rest)
            out += (out.empty() ? "" : " - ") + v.toString();
        return out;
    }
};

// Whether a fixture's start-up load is its own (tests of the load itself) or
// shared by the tests of the program: reading and uploading the same two large
// atlases was most of such a test's time. Shared, every test still has its own
// runtime, driver, stage, resource manager and singletons; only the GPU context
// and the start-up textures outlive it.
enum class StartUpLoad { PerTest, Shared };

class ResourceFixture : public testing::Test {
  protected:
    explicit ResourceFixture(int stageWidth = 256, int stageHeight = 256,
                             StartUpLoad startUp = StartUpLoad::PerTest)
        : width(stageWidth), height(stageHeight), shared(startUp == StartUpLoad::Shared) {
        test::HeadlessGl::ensure();
        shell::SingletonReset::resetAll();
        shell::manager::RManager::shareStartUpLoad(shared);
        stage3D = shared ? sharedStage3D() : std::make_shared<platform::display3d::Stage3D>(host);
        driver = std::make_shared<scene::core::SceneDriver>(
            &scene_test::emptyRootClass(), scene_test::nativeStage(width, height),
            std::make_shared<platform::geom::Rectangle>(0, 0, width, height), stage3D, "auto",
            platform::lang::Value("baseline"));
        runtime.advanceTime(2);
        if (driver->shareContext()) {
            // The context was an earlier test's: this driver sizes the buffer,
            // clears and presents as the one that made it did.
            driver->setShareContext(false);
            stage3D->context3D()->configureBackBuffer(width, height, 0, false, false);
        }
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        shell::logging::Printer::setLogger(log);
        oldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
    }
    ~ResourceFixture() override {
        shell::SingletonReset::resetAll();
        platform::setTraceOutput(oldTrace);
        shell::logging::Printer::setLogger(nullptr);
        shell::Locale::TYPE = shell::Locale::ZH_CN;
        // A shared context outlives the driver.
        if (shared) driver->setShareContext(true);
        driver.reset();
        platform::filesystem::File::setApplicationDirectory(
            platform::filesystem::File::defaultApplicationDirectory());
    }

    bool turnUntil(const std::function<bool()>& done, int maxMs = 5000) {
        for (int ms = 0; ms < maxMs && !done(); ++ms)
            runtime.advanceTime(1);
        return done();
    }

    // The log lines that contain `part`, in order.
    std::vector<std::string> logged(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& line : log->lines)
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }

    // One Stage3D, and so one context, for the shared fixtures of the program;
    // never freed, as the GL context under it is not.
    static std::shared_ptr<platform::display3d::Stage3D> sharedStage3D() {
        static auto* sharedHost = new test::GlLoopHost();
        static auto* made = new std::shared_ptr<platform::display3d::Stage3D>(
            std::make_shared<platform::display3d::Stage3D>(*sharedHost));
        return *made;
    }

    int width;
    int height;
    bool shared;
    test::ManualRuntime runtime;
    test::GlLoopHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<LineLog> log = std::make_shared<LineLog>();
    std::vector<std::string> traces;
    platform::TraceOutput oldTrace;
};

} // namespace resourcetest
