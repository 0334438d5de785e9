/*
 * Gives tests contexts that draw with GL without showing a window. One hidden window and one GL
 * context are kept for the whole program, and both makers call ensure first, so GL is current
 * before they go on. A host creates its contexts later, through a callback that does not call
 * ensure itself and so relies on the GL context still being current by then.
 */
#include "HeadlessGl.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"

#include <SDL.h>
#include <stdexcept>
#include <string>

namespace test {

void HeadlessGl::ensure() {
    static SDL_Window* window = nullptr;
    static SDL_GLContext context = nullptr;
    // `context` alone marks success: after a failure it is still null, and the next call runs the
    // set-up again. Later calls just make the context current, in case other code has switched to
    // another.
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        return;
    }
    // A driver already chosen in the environment wins over the offscreen one.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // The attributes must be set before the window is created, because SDL uses them for both the
    // window and its context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("gpu tests", 0, 0, 128, 128, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    context = SDL_GL_CreateContext(window);
    if (!context) throw std::runtime_error(std::string("OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, context);
}

std::shared_ptr<platform::display3d::Context3D> HeadlessGl::makeContext(const char* profile) {
    ensure();
    return std::make_shared<platform::display3d::Context3D>(
        std::make_shared<platform::display3d::GlBackend>(), profile, nullptr);
}

std::unique_ptr<platform::display3d::ManualStage3DHost> HeadlessGl::makeHost() {
    ensure();
    return std::make_unique<platform::display3d::ManualStage3DHost>(
        [](std::string_view profile,
           platform::display3d::Stage3DHost& host) -> std::shared_ptr<platform::display3d::Context3D> {
            return std::make_shared<platform::display3d::Context3D>(
                std::make_shared<platform::display3d::GlBackend>(), std::string(profile), &host);
        });
}

} // namespace test
