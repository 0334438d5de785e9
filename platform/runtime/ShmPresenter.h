#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct SDL_Window;

namespace platform::runtime {

// Shows a frame that changed in part only in an X11 window without a buffer
// swap. A software rasteriser's swap sends the whole window through the X
// socket, however little changed; here the changed area of the window's
// framebuffer (the final picture, overlay included) is read back into an
// image shared with the X server (MIT-SHM) and only that area is put into the
// window. Since nothing swaps, the window's framebuffer keeps its pixels.
class ShmPresenter {
  public:
    // Window pixels, top-left origin.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const Area&) const = default;
    };
    // What decides whether areas can be sent instead of swapping.
    struct Conditions {
        bool x11 = false;          // the window is an X11 window
        bool wayland = false;      // the session is Wayland's (X11 would be its compatibility server)
        bool sharedMemory = false; // the X server offers MIT-SHM
        std::string_view renderer; // GL_RENDERER
    };

    // Why the window must go on swapping under these conditions; null when
    // areas can be sent. A GPU's swap costs the processor nothing, so only
    // a software rasteriser's window is sent areas.
    static const char* refusal(const Conditions& conditions);
    // `area` within a window of width x height.
    static Area clip(const Area& area, int width, int height);

    // The presenter of `window` (its GL context current), or null, with a
    // trace line saying why, where the window must go on swapping.
    static std::unique_ptr<ShmPresenter> open(SDL_Window* window);
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    // Shows `area` (clipped, non-empty) of the window's framebuffer, width x
    // height, in the window. False when that failed: the caller swaps from
    // then on. The shared image is made once per window size.
    bool present(const Area& area, int width, int height);
    // Areas sent so far.
    uint64_t areasSent() const { return mAreasSent; }

  private:
    struct Connection;
    explicit ShmPresenter(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> mX;
    uint64_t mAreasSent = 0;
};

} // namespace platform::runtime
