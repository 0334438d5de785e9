#pragma once

#include "platform/display/Stage.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/Stage3D.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Sprite.h"

#include <memory>
#include <string>

namespace scene_test {

// The class of an empty root object: a sprite, once registerDriverTestClasses
// has given it its factory.
inline platform::lang::ClassInfo& emptyRootClass() {
    static platform::lang::ClassInfo info("scene_test::EmptyRoot",
                                          &scene::display::Sprite::staticClassInfo());
    return info;
}

// Fills the kit's classes, once: every program that makes drivers with the kit
// calls it first (the test mains, the benchmarks), as a program enters its
// layers' class lists at start-up.
inline void registerDriverTestClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    emptyRootClass().setFactory([] { return std::make_shared<scene::display::Sprite>(); });
}

// A native stage of `width` x `height` without a runtime of its own.
inline std::shared_ptr<platform::display::Stage> nativeStage(int width, int height) {
    auto stage = std::make_shared<platform::display::Stage>();
    stage->setSize(width, height, 1.0);
    return stage;
}

// A current driver on `stage3D` over a native stage of `width` x `height`, its
// context answered by `host` (the back buffer is then that size).
inline std::shared_ptr<scene::core::SceneDriver>
driverOn(platform::display3d::ManualStage3DHost& host,
         const std::shared_ptr<platform::display3d::Stage3D>& stage3D, int width, int height,
         const std::string& profile = "baseline") {
    auto driver = std::make_shared<scene::core::SceneDriver>(
        &emptyRootClass(), nativeStage(width, height),
        std::make_shared<platform::geom::Rectangle>(0, 0, width, height), stage3D, "auto",
        platform::lang::Value(profile));
    host.runPending();
    return driver;
}

} // namespace scene_test
