#include "platform/runtime/ShmPresenter.h"

#include "platform/Trace.h"
#include "platform/display3D/GlBackend.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::runtime {

namespace {

// X reports errors asynchronously, and SDL's handler ends the program: while a
// request that may fail (an attach to a segment the server cannot reach, such
// as a server on another machine) is in flight, errors are only noted.
bool sXError = false;
int noteXError(Display*, XErrorEvent*) {
    sXError = true;
    return 0;
}

// Runs `request` and waits for the server's answer; false when it failed.
template <typename F> bool trapped(Display* display, F&& request) {
    XSync(display, False);
    sXError = false;
    auto* previous = XSetErrorHandler(noteXError);
    const bool sent = request();
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !sXError;
}

bool waylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

// Where an 8-bit channel sits in a pixel word, or -1 when the mask is no such channel.
int shiftOf(unsigned long mask) {
    if (mask == 0 || std::popcount(mask) != 8) return -1;
    const int shift = std::countr_zero(mask);
    return (mask >> shift) == 0xFF ? shift : -1;
}

} // namespace

struct ShmPresenter::Connection {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;

    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
    int width = 0, height = 0;
    // The server may still be reading the segment: a put was sent and not yet waited for.
    bool putPending = false;
    int redShift = 0, greenShift = 0, blueShift = 0;
    bool swapBytes = false;
    // The area as GL reads it, bottom row first.
    std::vector<uint8_t> rows;

    ~Connection() {
        destroyImage();
        if (gc) XFreeGC(display, gc);
    }

    void waitForPut() {
        if (!putPending) return;
        XSync(display, False);
        putPending = false;
    }

    void destroyImage() {
        waitForPut();
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
            attached = false;
        }
        if (image) {
            // The pixels are the segment's, not Xlib's to free.
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
        }
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        segment = {};
        width = height = 0;
    }

    bool makeImage(int w, int h) {
        destroyImage();
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!image || image->bits_per_pixel != 32) return false;
        redShift = shiftOf(image->red_mask);
        greenShift = shiftOf(image->green_mask);
        blueShift = shiftOf(image->blue_mask);
        if (redShift < 0 || greenShift < 0 || blueShift < 0) return false;
        swapBytes = (image->byte_order == LSBFirst) != (std::endian::native == std::endian::little);
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        const bool mapped = segment.shmaddr != reinterpret_cast<char*>(-1);
        attached = mapped && trapped(display, [&] { return XShmAttach(display, &segment) != 0; });
        // Marked for removal at once: it goes when both sides have let go, even after a crash.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) return false;
        width = w;
        height = h;
        rows.assign(static_cast<size_t>(w) * h * 4, 0);
        return true;
    }

    // Turns the rows read back (bottom first) into the image's rows at the area.
    void copyRows(const Area& a, bool bgra) {
        const size_t rowBytes = static_cast<size_t>(a.width) * 4;
        const bool plain = bgra && !swapBytes && redShift == 16 && greenShift == 8 && blueShift == 0;
        for (int r = 0; r < a.height; ++r) {
            const uint8_t* from = rows.data() + static_cast<size_t>(a.height - 1 - r) * rowBytes;
            char* to = image->data + static_cast<size_t>(a.y + r) * image->bytes_per_line +
                       static_cast<size_t>(a.x) * 4;
            if (plain) {
                std::memcpy(to, from, rowBytes);
                continue;
            }
            const int red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
            for (int i = 0; i < a.width; ++i, from += 4, to += 4) {
                uint32_t word = (uint32_t(from[red]) << redShift) | (uint32_t(from[1]) << greenShift) |
                                (uint32_t(from[blue]) << blueShift);
                if (swapBytes) word = __builtin_bswap32(word);
                std::memcpy(to, &word, 4);
            }
        }
    }
};

const char* ShmPresenter::refusal(const Conditions& c) {
    if (c.wayland) return "a Wayland session";
    if (!c.x11) return "not an X11 window";
    if (!c.sharedMemory) return "the X server has no MIT-SHM";
    const bool software = c.renderer.find("llvmpipe") != std::string_view::npos ||
                          c.renderer.find("softpipe") != std::string_view::npos;
    if (!software) return "the renderer is not a software one";
    return nullptr;
}

ShmPresenter::Area ShmPresenter::clip(const Area& area, int width, int height) {
    const int left = std::clamp(area.x, 0, std::max(width, 0));
    const int top = std::clamp(area.y, 0, std::max(height, 0));
    // Edges taken in 64 bits: a huge width must not wrap round to a small one.
    const auto edge = [](int from, int size, int limit) {
        return static_cast<int>(std::clamp<int64_t>(int64_t(from) + std::max(size, 0), 0, limit));
    };
    const int right = std::max(edge(area.x, area.width, std::max(width, 0)), left);
    const int bottom = std::max(edge(area.y, area.height, std::max(height, 0)), top);
    return {left, top, right - left, bottom - top};
}

std::unique_ptr<ShmPresenter> ShmPresenter::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Conditions c;
    c.wayland = waylandSession();
    c.x11 = window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
    Display* display = c.x11 ? info.info.x11.display : nullptr;
    c.sharedMemory = display && XShmQueryExtension(display) == True;
    const std::string renderer = display3d::GlBackend::rendererName();
    c.renderer = renderer;
    if (const char* why = refusal(c)) {
        trace(std::string("window: swapping every frame: ") + why);
        return nullptr;
    }
    auto x = std::make_unique<Connection>();
    x->display = display;
    x->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x->window, &attributes)) return nullptr;
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    x->gc = XCreateGC(display, x->window, 0, nullptr);
    if (!x->gc) return nullptr;
    trace("window: a frame changed in part is sent as that area through shared memory");
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(std::move(x)));
}

ShmPresenter::ShmPresenter(std::unique_ptr<Connection> connection) : mX(std::move(connection)) {}

ShmPresenter::~ShmPresenter() = default;

bool ShmPresenter::present(const Area& area, int width, int height) {
    Connection& x = *mX;
    const Area a = clip(area, width, height);
    if (a.empty()) return true;
    if ((x.width != width || x.height != height) && !x.makeImage(width, height)) {
        trace("window: no shared image; swapping every frame");
        return false;
    }
    // GL counts rows from the bottom of the window.
    const bool bgra =
        display3d::GlBackend::readWindowArea(a.x, height - a.y - a.height, a.width, a.height, x.rows.data());
    // The server must be done with the last put before the segment is written again.
    x.waitForPut();
    x.copyRows(a, bgra);
    if (!XShmPutImage(x.display, x.window, x.gc, x.image, a.x, a.y, a.x, a.y, static_cast<unsigned>(a.width),
                      static_cast<unsigned>(a.height), False))
        return false;
    XFlush(x.display);
    x.putPending = true;
    ++mAreasSent;
    return true;
}

} // namespace platform::runtime
