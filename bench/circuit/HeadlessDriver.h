#pragma once

#include "platform/display3D/Forward.h"
#include "scene/core/Forward.h"

#include <memory>

namespace test {
class GlLoopHost;
class ManualRuntime;
} // namespace test

namespace bench {

// Starts a scene driver of `width` x `height` on the headless GL context that
// `host` serves, reading the pictures of the built bundle, with the clock of
// `runtime` moved past start-up. `stage3D` receives the driver's Stage3D.
std::shared_ptr<scene::core::SceneDriver>
startHeadlessDriver(test::GlLoopHost& host, test::ManualRuntime& runtime,
                    std::shared_ptr<platform::display3d::Stage3D>& stage3D, int width, int height);

} // namespace bench
