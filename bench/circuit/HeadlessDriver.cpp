/*
 * Starts a driver in dependent steps: the GL context, the bundle directory and the Stage3D are in
 * place, and the test classes registered, before the driver is made on them.
 */
#include "bench/circuit/HeadlessDriver.h"

#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

namespace bench {

std::shared_ptr<scene::core::SceneDriver>
startHeadlessDriver(test::GlLoopHost& host, test::ManualRuntime& runtime,
                    std::shared_ptr<platform::display3d::Stage3D>& stage3D, int width, int height) {
    test::HeadlessGl::ensure();
    platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
    stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    scene_test::registerDriverTestClasses();
    auto driver = scene_test::driverOn(host, stage3D, width, height);
    // The clock is manual and stands still unless moved, so start-up is carried through here.
    runtime.advanceTime(2);
    return driver;
}

} // namespace bench
