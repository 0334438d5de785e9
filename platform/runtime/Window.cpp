/*
 * Opens an SDL window with an OpenGL ES context and wraps the SDL calls that act on the pair.
 * open() sets hints, starts the video and event subsystems, sets the GL attributes and only then
 * creates the window and its context, because SDL consults each of these when a later step runs. A
 * step that fails and cannot be done without throws lang::Error with SDL's own message. The
 * destructor releases things in reverse order.
 */
#include "platform/runtime/Window.h"

#include "platform/lang/Error.h"

#include <SDL2/SDL.h>

namespace platform::runtime {

namespace {
[[noreturn]] void fail(const std::string& what) {
    throw lang::Error(what + ": " + SDL_GetError());
}
} // namespace

std::unique_ptr<Window> Window::open(const Options& options) {
    // NOTE: GL calls elsewhere go straight to libGLESv2; keeping every driver on EGL
    // (X11 would pick GLX otherwise) makes the context the one those calls reach.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touches are delivered as touches; the stage decides what mouse events they make.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start SDL video");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // From here on the object owns what was started: if a later fail() throws, its destructor
    // frees whichever handles are set and gives the subsystems back.
    std::unique_ptr<Window> w(new Window());
    w->mWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->mWindow) fail("cannot open the window");
    w->mContext = SDL_GL_CreateContext(w->mWindow);
    if (!w->mContext) fail("cannot create an OpenGL ES 3.0 context");
    // The swap interval applies to the current context, so this has to come before it is set.
    w->makeCurrent();
    // Vertical sync is a wish: without it the loop still paces frames itself.
    if (!options.vsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // Either handle is null when open() failed before creating it.
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    // SDL counts subsystem starts; this balances the one in open().
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::id() const {
    return SDL_GetWindowID(mWindow);
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(mWindow, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(mWindow, nullptr, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, nullptr);
    return w;
}

int Window::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(mWindow, nullptr, &h);
    return h;
}

bool Window::hasInputFocus() const {
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(mWindow, mContext);
}

void Window::setFullScreen(bool fullScreen) {
    // The desktop variant keeps the display's resolution instead of switching its mode; 0 returns
    // to a window.
    SDL_SetWindowFullscreen(mWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::swap() {
    SDL_GL_SwapWindow(mWindow);
}

} // namespace platform::runtime
