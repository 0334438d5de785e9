#pragma once

#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Value.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"

#include <cstdlib>
#include <memory>

namespace scene_test {

// A real offscreen window on the manual clock, so a test can push SDL events into
// SDL's own queue and have the runtime's loop read them.
inline platform::Runtime::Options windowOptions(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::Runtime::Options options;
    options.window = true;
    options.manualClock = true;
    options.vsync = false;
    options.width = width;
    options.height = height;
    return options;
}

// A scene driver with an empty root on the window's first Stage3D, started after
// one tick so the clock has moved when its first frame runs.
inline std::shared_ptr<scene::core::SceneDriver> startWindowDriver(platform::Runtime& runtime) {
    auto driver = std::make_shared<scene::core::SceneDriver>(&emptyRootClass(), runtime.stage(), nullptr,
                                                             runtime.stage()->stage3Ds()[0], "auto",
                                                             platform::lang::Value("baseline"));
    runtime.advanceTime(1);
    driver->start();
    return driver;
}

} // namespace scene_test
