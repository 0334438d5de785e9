#pragma once

#include "platform/display/Stage.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/RecordingContext3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Value.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drivertest {

using platform::display3d::RecordingContext3D;
using scene::core::SceneDriver;

// A manual runtime (clock, timers, frames and the 1024 x 768 native stage), a
// Stage3D answered by hand with recording contexts, and the driver under test.
// Lost-context handling and the input mode are put back afterwards.
class DriverTest : public ::testing::Test {
  protected:
    DriverTest()
        : host(
              [this](std::string_view profile,
                     platform::display3d::Stage3DHost& h) -> std::shared_ptr<platform::display3d::Context3D> {
                  attempts.emplace_back(profile);
                  if (!supports(profile)) return nullptr;
                  return RecordingContext3D::create(std::string(profile), &h);
              }),
          stage3D(std::make_shared<platform::display3d::Stage3D>(host)) {}
    ~DriverTest() override {
        driver.reset();
        while (SceneDriver::current())
            SceneDriver::current()->dispose();
        SceneDriver::setHandleLostContext(false);
        SceneDriver::setMultitouchEnabled(false);
    }

    platform::display::Stage& native() { return *runtime.stage(); }

    std::shared_ptr<SceneDriver>
    make(const platform::lang::Value& profile = platform::lang::Value("baseline"),
         std::shared_ptr<platform::geom::Rectangle> viewPort = nullptr) {
        driver = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), runtime.stage(),
                                               std::move(viewPort), stage3D, "auto", profile);
        return driver;
    }
    // A started driver whose context has arrived.
    std::shared_ptr<SceneDriver> ready(const std::string& profile = "baseline",
                                       std::shared_ptr<platform::geom::Rectangle> viewPort = nullptr) {
        make(platform::lang::Value(profile), std::move(viewPort));
        host.runPending();
        driver->start();
        return driver;
    }
    RecordingContext3D& context() { return static_cast<RecordingContext3D&>(*stage3D->context3D()); }
    // The (width, height) of each back-buffer configuration since the last clearCalls().
    std::vector<std::pair<int, int>> backBuffers() {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& call : context().calls())
            if (call.name == "configureBackBuffer")
                sizes.emplace_back(call.args[0].toInt32(), call.args[1].toInt32());
        return sizes;
    }
    // Moves the clock without running the loop.
    void setClock(double ms) { runtime.clock().set(ms); }

    test::ManualRuntime runtime;
    // The profiles the device is asked for, in order, and which of them it has.
    std::vector<std::string> attempts;
    std::function<bool(std::string_view)> supports = [](std::string_view) { return true; };
    platform::display3d::ManualStage3DHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<SceneDriver> driver;
};

} // namespace drivertest
