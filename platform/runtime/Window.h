#pragma once

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

namespace platform::runtime {

// The one application window and its OpenGL ES 3.0 context (EGL). Under
// SDL_VIDEODRIVER=offscreen the same code renders without a display.
class Window {
  public:
    struct Options {
        int width = 1024;
        int height = 768;
        std::string title = "physicslab";
        // Asks for vertical sync; off screen there is none to wait for.
        bool vsync = true;
    };

    // Initialises SDL's video and opens the window; throws lang::Error with SDL's
    // reason when that fails.
    static std::unique_ptr<Window> open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return mWindow; }
    SDL_GLContext glContext() const { return mContext; }
    uint32_t id() const;

    // Size in window coordinates (what the stage reports) and in pixels of the
    // default framebuffer; they differ on high-density displays.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    bool hasInputFocus() const;

    void makeCurrent();
    void setFullScreen(bool fullScreen);
    void swap();

  private:
    Window() = default;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

} // namespace platform::runtime
