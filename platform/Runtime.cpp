#include "platform/Runtime.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Error.h"
#include "platform/runtime/InputRouter.h"
#include "platform/runtime/OverlayCompositor.h"
#include "platform/runtime/RuntimeStage3DHost.h"
#include "platform/runtime/Screenshot.h"
#include "platform/runtime/TextFieldInput.h"
#include "platform/runtime/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace platform {

namespace {
// Live runtimes, newest last; the newest is the current one.
std::vector<Runtime*> gLive;
std::unique_ptr<Runtime> gFallback;

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window manager's frame around the window; none where the video driver
// cannot tell (off-screen, or before the frame is mapped).
Borders windowBorders(SDL_Window* window) {
    Borders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    return b;
}

// How long the loop may sleep while a pump has work in flight.
constexpr double kBusyPollMs = 2;

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const lang::Error& e) {
        return e.getStackTrace();
    } catch (const std::exception& e) {
        return std::string("Error: ") + e.what();
    } catch (...) {
        return "Error: unknown exception";
    }
}
} // namespace

Runtime::Runtime(Options options)
    : mOptions(std::move(options)),
      mClock(mOptions.manualClock ? runtime::Clock::Mode::Manual : runtime::Clock::Mode::Real),
      mStage(std::make_shared<display::Stage>()),
      mUncaughtErrorEvents(std::make_shared<events::EventDispatcher>()),
      mEnterFrame(std::make_shared<events::Event>(events::Event::ENTER_FRAME)) {
    if (mOptions.window) {
        runtime::Window::Options w;
        w.width = mOptions.width;
        w.height = mOptions.height;
        w.title = mOptions.title;
        w.vsync = mOptions.vsync;
        mWindow = runtime::Window::open(w);
        mStage->setDisplayStateHandler([this](bool fullScreen) { mWindow->setFullScreen(fullScreen); });
        mStage->setNativeWindow(std::make_shared<display::NativeWindow>(
            // Bounds are the window's frame, title bar included, so a window set
            // to the screen's usable bounds keeps its title bar on the screen;
            // SDL places and sizes only the inside.
            [this] {
                int x = 0, y = 0;
                SDL_GetWindowPosition(mWindow->sdlWindow(), &x, &y);
                const Borders b = windowBorders(mWindow->sdlWindow());
                return geom::Rectangle(x - b.left, y - b.top, mWindow->width() + b.left + b.right,
                                       mWindow->height() + b.top + b.bottom);
            },
            [this](const geom::Rectangle& bounds) {
                const Borders b = windowBorders(mWindow->sdlWindow());
                SDL_SetWindowPosition(mWindow->sdlWindow(), static_cast<int>(bounds.x) + b.left,
                                      static_cast<int>(bounds.y) + b.top);
                SDL_SetWindowSize(mWindow->sdlWindow(),
                                  std::max(1, static_cast<int>(bounds.width) - b.left - b.right),
                                  std::max(1, static_cast<int>(bounds.height) - b.top - b.bottom));
                // The stage learns its size now, not when the window system answers.
                syncStageSize(mStarted);
            }));
    }
    mInput = std::make_unique<runtime::InputRouter>(*mStage);
    mFieldInput = std::make_unique<runtime::TextFieldInput>(*mStage);
    mInputFilters.add([this](const SDL_Event& e) { return mFieldInput->handle(e); });
    if (mWindow) mCompositor = std::make_unique<runtime::OverlayCompositor>();
    runtime::RuntimeStage3DHost::install(*this);
    syncStageSize(false);
    mScheduledRate = mStage->frameRate();
    gLive.push_back(this);
}

Runtime::~Runtime() {
    std::erase(gLive, this);
    // The stage can outlive this loop; its window callbacks would reach a dead one.
    if (mStage) {
        mStage->setDisplayStateHandler({});
        mStage->setNativeWindow(nullptr);
    }
    // The overlay's GL objects go while their context is still there.
    mCompositor.reset();
}

Runtime& Runtime::current() {
    if (gLive.empty()) gFallback = std::make_unique<Runtime>(Options{});
    return *gLive.back();
}

utils::LoopHost& utils::LoopHost::current() {
    return Runtime::current();
}

void Runtime::addFrameListener(const lang::FunctionPtr& listener, int priority) {
    mStage->addEventListener(events::Event::ENTER_FRAME, listener, false, priority, true);
}

bool Runtime::hasCurrent() {
    return !gLive.empty();
}

int32_t Runtime::getTimer() const {
    // Wraps like the runtime's 32-bit counter instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::floor(now()))));
}

uint32_t Runtime::setTimeout(std::function<void()> callback, double delay) {
    return mTimers.add(now(), delay, false, std::move(callback));
}

uint32_t Runtime::setInterval(std::function<void()> callback, double delay) {
    return mTimers.add(now(), delay, true, std::move(callback));
}

void Runtime::clearTimer(uint32_t id) {
    mTimers.remove(id);
}

void Runtime::requestScreenshot(std::string path, std::function<void(bool)> done) {
    mScreenshot = ScreenshotRequest{std::move(path), std::move(done)};
}

SDL_GLContext Runtime::glContext() const {
    return mWindow ? mWindow->glContext() : nullptr;
}

int Runtime::drawableWidth() const {
    return mWindow ? mWindow->drawableWidth() : mStage->stageWidth();
}

int Runtime::drawableHeight() const {
    return mWindow ? mWindow->drawableHeight() : mStage->stageHeight();
}

void Runtime::exit(int code) {
    mExiting = true;
    mExitCode = code;
}

double Runtime::nextFrameTime() const {
    // A rate set since the last frame applies from that frame on.
    double rate = mStage->frameRate();
    if (rate != mScheduledRate) return mLastFrameTime + 1000.0 / rate;
    return mFrameEpoch + static_cast<double>(mFramesSinceEpoch) * 1000.0 / mScheduledRate;
}

void Runtime::reportUncaught(std::exception_ptr error) noexcept {
    bool prevented = false;
    try {
        auto event = events::UncaughtErrorEvent::fromException(error);
        mUncaughtErrorEvents->dispatchEvent(event);
        prevented = event->isDefaultPrevented();
    } catch (...) {
        // An error inside the error handler has nowhere else to go.
        std::fprintf(stderr, "%s\n", describe(std::current_exception()).c_str());
    }
    if (!prevented) std::fprintf(stderr, "%s\n", describe(error).c_str());
}

void Runtime::start() {
    mStarted = true;
    // The first "resize" tells the application the stage size before anything else.
    guard([&] { mStage->dispatchEvent(std::make_shared<events::Event>(events::Event::RESIZE)); });
    // An off-screen window never receives the focus; treat it as the active one.
    const char* driver = mWindow ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!mWindow || mWindow->hasInputFocus() || (driver && std::string_view(driver) == "offscreen"))
        setActive(true);
    guard([&] { desktop::NativeApplication::nativeApplication()->dispatchInvoke(mOptions.arguments); });
    // The first frame is due now, at the rate the listeners above may have set.
    mFrameEpoch = mLastFrameTime = now();
    mFramesSinceEpoch = 0;
    mScheduledRate = mStage->frameRate();
}

void Runtime::turn() {
    if (!mStarted) start();
    pumpEvents();
    mTimers.runDue(now(), [this](const runtime::TimerQueue::Callback& callback) { guard(callback); });
    runPumps();
    if (now() >= nextFrameTime()) runFrame();
}

void Runtime::runOnce() {
    turn();
}

void Runtime::pumpEvents() {
    if (!mWindow) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void Runtime::runPumps() {
    mPumpsBusy = false;
    mPumps.walk([this](const std::function<bool()>& pump) {
        guard([&] { mPumpsBusy = pump() || mPumpsBusy; });
        return false;
    });
}

void Runtime::runFrame() {
    double frameTime = now();
    double due = nextFrameTime();
    mLastFrameTime = frameTime;
    ++mFrameCount;
    ++mFramesSinceEpoch;
    guard([&] { mStage->dispatchEvent(mEnterFrame); });
    present();
    // A new rate, or a real clock that fell a whole frame behind, starts a new
    // schedule from this frame instead of catching up with a burst.
    double rate = mStage->frameRate();
    if (rate != mScheduledRate || frameTime - due >= 1000.0 / rate) {
        mScheduledRate = rate;
        mFrameEpoch = frameTime;
        mFramesSinceEpoch = 1;
    }
}

void Runtime::markUnchanged(std::shared_ptr<display3d::Context3D> context) {
    mKept = true;
    mKeptContext = std::move(context);
}

void Runtime::markPresented(const display3d::Context3D& context, const runtime::ShmPresenter::Area* changed) {
    notePresent(&context, context.presentCount(), changed);
}

void Runtime::notePresent(const void* context, uint64_t count, const runtime::ShmPresenter::Area* changed) {
    mPresented = true;
    ++mPresentsNow;
    mPresentedNow = {context, count};
    // A second present in the frame, or one from no context, leaves no part to send.
    if (changed && context && mPresentsNow == 1)
        mChangedNow = *changed;
    else
        mChangedNow.reset();
}

bool Runtime::showInPart(const runtime::ShmPresenter::Area& area, int width, int height) {
    if (!mPresenter) return false;
    if (mPresenter->present(area, width, height)) return true;
    // Something failed: the window swaps from now on.
    mPresenter.reset();
    return false;
}

void Runtime::present() {
    if (!mWindow) {
        mPresented = false;
        mKept = false;
        mPresentsNow = 0;
        mChangedNow.reset();
        if (mScreenshot) {
            auto request = std::move(*mScreenshot);
            mScreenshot.reset();
            std::fprintf(stderr, "cannot write %s: there is no window\n", request.path.c_str());
            if (request.done) guard([&] { request.done(false); });
        }
        return;
    }
    int w = mWindow->drawableWidth(), h = mWindow->drawableHeight();
    // Asked at the first frame, with the GL context current, so that every
    // size change of the window is already handled as areas need it.
    if (!mPresenterAsked) {
        mPresenterAsked = true;
        mPresenter = runtime::ShmPresenter::open(mWindow->sdlWindow());
    }
    bool overlayChanged = false;
    if (mCompositor) guard([&] { overlayChanged = mCompositor->update(*mStage, w, h, now()); });
    // Nothing changed anywhere: the window keeps the picture it shows, and the
    // frame costs neither drawing nor a swap.
    if (mKept && !mPresented && !overlayChanged && !mRepaint && !mOverlay && !mScreenshot) {
        mKept = false;
        return;
    }
    // Only the changed area reaches the window where nothing else changed:
    // one present, over the very picture the window shows, with the same
    // overlay, and no screenshot or foreign drawing that wants the whole frame.
    const bool inPart = mPresented && mPresentsNow == 1 && mChangedNow &&
                        mShown == Picture{mPresentedNow.context, mPresentedNow.count - 1} &&
                        !overlayChanged && !mRepaint && !mOverlay && !mScreenshot;
    const runtime::ShmPresenter::Area part = inPart ? *mChangedNow : runtime::ShmPresenter::Area{};
    Picture shows = mPresentsNow == 1 ? mPresentedNow : Picture{};
    if (!mPresented) {
        auto kept = mKept ? mKeptContext.lock() : nullptr;
        bool shown = false;
        if (kept) guard([&] { shown = kept->presentAgain(); });
        if (shown) shows = {kept.get(), kept->presentCount()};
        // Nothing drew this frame: show the stage colour. The GL backend owns the
        // GL state, so the window's own drawing goes through it too.
        if (!shown) display3d::GlBackend::clearWindow(w, h, mStage->color());
    }
    mPresented = mKept = mRepaint = false;
    mPresentsNow = 0;
    mChangedNow.reset();
    if (mCompositor) guard([&] { mCompositor->composite(w, h); });
    if (mOverlay) {
        guard(mOverlay);
        display3d::GlBackend::noteForeignDrawing();
    }
    if (mScreenshot) {
        auto request = std::move(*mScreenshot);
        mScreenshot.reset();
        std::string error = runtime::Screenshot::capture(w, h).writePng(request.path);
        if (!error.empty())
            std::fprintf(stderr, "cannot write the screenshot %s: %s\n", request.path.c_str(), error.c_str());
        if (request.done) guard([&] { request.done(error.empty()); });
    }
    // The area is read back after the overlay is laid over it: the window
    // gets the final picture.
    if (inPart && showInPart(part, w, h)) {
        ++mFramesShownInPart;
    } else {
        mWindow->swap();
        // A software X11 surface takes a new window size only at a swap, and
        // the swaps just after one may still send a buffer of the old size:
        // where later frames may reach the window in part only, a few frames
        // after a size change are shown whole, even at rest.
        if (w != mSwappedWidth || h != mSwappedHeight) mSwapsAtSize = 0;
        mSwappedWidth = w;
        mSwappedHeight = h;
        if (++mSwapsAtSize < SWAPS_AFTER_RESIZE && mPresenter) mRepaint = true;
    }
    mShown = shows;
    ++mFramesShown;
}

void Runtime::setActive(bool active) {
    if (active == mActive) return;
    mActive = active;
    const char* type = active ? events::Event::ACTIVATE : events::Event::DEACTIVATE;
    guard([&] { mStage->dispatchEvent(std::make_shared<events::Event>(type)); });
    guard([&] {
        desktop::NativeApplication::nativeApplication()->dispatchEvent(std::make_shared<events::Event>(type));
    });
}

void Runtime::syncStageSize(bool dispatch) {
    int w = mWindow ? mWindow->width() : mOptions.width;
    int h = mWindow ? mWindow->height() : mOptions.height;
    double scale = mWindow && w > 0 ? static_cast<double>(mWindow->drawableWidth()) / w : 1.0;
    bool changed = mStage->setSize(w, h, scale);
    if (changed) mRepaint = true;
    if (changed && dispatch)
        guard([&] { mStage->dispatchEvent(std::make_shared<events::Event>(events::Event::RESIZE)); });
}

uint32_t Runtime::addInputFilter(std::function<bool(const SDL_Event&)> filter) {
    return mInputFilters.add(std::move(filter));
}

void Runtime::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        exit(0);
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!mWindow) mOptions.width = event.window.data1, mOptions.height = event.window.data2;
            mRepaint = true;
            syncStageSize(true);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window system may have lost what the window showed.
            mRepaint = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setActive(true);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setActive(false);
            return;
        default:
            break;
        }
        break;
    default:
        break;
    }
    bool taken = mInputFilters.walk([&](const std::function<bool(const SDL_Event&)>& filter) {
        bool took = false;
        guard([&] { took = filter(event); });
        return took;
    });
    if (!taken) guard([&] { mInput->handle(event); });
}

void Runtime::waitForWork() {
    double next = nextDueTime();
    if (mPumpsBusy) next = std::min(next, now() + kBusyPollMs);
    double wait = next - now();
    if (wait <= 0) return;
    int ms = static_cast<int>(std::ceil(std::min(wait, 1000.0)));
    if (mWindow)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double Runtime::nextDueTime() const {
    double next = nextFrameTime();
    if (auto timer = mTimers.nextDue()) next = std::min(next, *timer);
    return next;
}

void Runtime::advanceTime(double ms) {
    double target = now() + std::max(ms, 0.0);
    if (!mStarted) turn();
    while (!mExiting) {
        double next = nextDueTime();
        if (next > target) break;
        mClock.set(next);
        turn();
    }
    mClock.set(target);
    if (!mExiting) turn();
}

void Runtime::advanceToNextFrame() {
    uint64_t frames = mFrameCount;
    while (!mExiting && mFrameCount == frames) {
        mClock.set(nextDueTime());
        turn();
    }
}

int Runtime::run(uint64_t maxFrames) {
    uint64_t stopAt = maxFrames ? mFrameCount + maxFrames : 0;
    while (!mExiting && (!stopAt || mFrameCount < stopAt)) {
        if (mClock.manual()) {
            advanceToNextFrame();
        } else {
            turn();
            if (!mExiting && (!stopAt || mFrameCount < stopAt)) waitForWork();
        }
    }
    return mExitCode;
}

} // namespace platform
