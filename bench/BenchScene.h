#pragma once

#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Stage.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ManualRuntime.h"

#include <cstdint>
#include <string>

namespace bench {

// The start-up load of the bundle in `directory`, driven by the manual clock a
// millisecond at a time for ten seconds at most; false when it never completed.
inline bool loadBundle(test::ManualRuntime& runtime, const std::string& directory) {
    platform::filesystem::File::setApplicationDirectory(directory);
    bool loaded = false;
    shell::manager::RManager::getInstance().addEventListener(
        shell::events::PreLoadEvent::LOAD_COMPLETE,
        platform::lang::Function::fromLambda([&loaded] { loaded = true; }));
    for (int ms = 0; ms < 10000 && !loaded; ++ms)
        runtime.advanceTime(1);
    return loaded;
}

// The stage drawn once as the application draws a frame, into a projection of
// width x height logical pixels.
inline void renderStage(scene::core::RenderSupport& support, scene::display::Stage& stage, double width,
                        double height, uint32_t clearColor = 0x101010) {
    support.nextFrame();
    support.setOrthographicProjection(0, 0, width, height);
    scene::core::RenderSupport::clear(clearColor, 1.0);
    stage.render(support, 1.0);
    support.finishQuadBatch();
}

} // namespace bench
