#pragma once

#include "platform/display3D/ManualStage3DHost.h"

#include <memory>

namespace platform::display3d {
class Context3D;
}

namespace test {

// One hidden SDL window with an OpenGL ES 3.0 context for the whole test
// program (SDL_VIDEODRIVER=offscreen: EGL on Mesa's software rasteriser, no
// display and no GPU needed). Made on first use and kept current.
class HeadlessGl {
  public:
    // Throws std::runtime_error with SDL's reason when no context can be made.
    static void ensure();

    // A live context on the shared GL context.
    static std::shared_ptr<platform::display3d::Context3D> makeContext(const char* profile = "baseline");

    // A Stage3D host whose contexts draw with GL.
    static std::unique_ptr<platform::display3d::ManualStage3DHost> makeHost();
};

} // namespace test
