#pragma once

#include "platform/events/Forward.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/HookList.h"
#include "platform/runtime/ShmPresenter.h"
#include "platform/runtime/TimerQueue.h"
#include "platform/utils/LoopHost.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::display {
class Stage;
}
namespace platform::display3d {
class Context3D;
}

namespace platform {

namespace runtime {
class InputRouter;
class OverlayCompositor;
class TextFieldInput;
class Window;
} // namespace runtime

// The one event loop. Each turn: SDL events to the native stage, due timers in due
// order, the pumps of network transfers, then (when a frame is due) "enterFrame"
// on the stage and the frame's present.
//
// Everything the loop calls is wrapped: an exception that escapes goes to the
// uncaught-error path (an "uncaughtError" event on uncaughtErrorEvents(), printed
// to standard error unless a listener prevents that) and the loop goes on.
//
// Tests make a runtime without a window and with a manual clock, then move time
// and frames by hand; nothing sleeps. The newest live runtime is current(); when
// none was made, current() makes a windowless one on the real clock.
class Runtime : public utils::LoopHost {
  public:
    struct Options {
        // Opens the SDL window and its GL context.
        bool window = false;
        bool manualClock = false;
        int width = 1024;
        int height = 768;
        std::string title = "physicslab";
        bool vsync = true;
        // The command line's arguments for the application's "invoke".
        std::vector<std::string> arguments;
    };

    explicit Runtime(Options options);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool hasCurrent();
    // Expires when this runtime is destroyed.
    std::weak_ptr<void> lifeToken() const override { return mLife; }

    // Clock.
    runtime::Clock& clock() { return mClock; }
    double now() const { return mClock.now(); }
    // Whole milliseconds since start (the runtime's getTimer()).
    int32_t getTimer() const override;

    // Timers on the loop thread. Ids start at 1; clearing 0 or a stale id does nothing.
    uint32_t setTimeout(std::function<void()> callback, double delay) override;
    uint32_t setInterval(std::function<void()> callback, double delay) override;
    void clearTimer(uint32_t id) override;
    // Weakly, on the stage's "enterFrame".
    void addFrameListener(const lang::FunctionPtr& listener, int priority) override;
    bool hasTimer(uint32_t id) const { return mTimers.contains(id); }

    // Runs until exit() (or, when maxFrames is positive, until that many more frames
    // have been shown) and returns the exit code. On a manual clock time jumps from
    // one due thing to the next without waiting.
    int run(uint64_t maxFrames = 0);
    // One turn of the loop at the current time; the frame runs only when due.
    void runOnce();
    // Manual clock: moves time forward by `ms`, running each timer and frame at the
    // moment it comes due, in order.
    void advanceTime(double ms);
    // Manual clock: moves time to the next frame and runs everything due up to it,
    // that frame included.
    void advanceToNextFrame();
    // When the next frame is due on the runtime clock.
    double nextFrameTime() const;
    uint64_t frameCount() const { return mFrameCount; }

    // Ends the loop after the current turn.
    void exit(int code) override;
    bool exiting() const { return mExiting; }
    int exitCode() const { return mExitCode; }

    // A pump is called once a turn, after the timers (network transfers deliver their
    // completions from it). It returns true while it has work in flight, which keeps
    // the loop from sleeping long. Removal is safe from inside a pump.
    uint32_t addPump(std::function<bool()> pump) { return mPumps.add(std::move(pump)); }
    void removePump(uint32_t id) { mPumps.remove(id); }

    // An input filter sees each SDL input event (keys, text input and editing, mouse,
    // touch) before the stage; returning true keeps it from the stage. Native text
    // fields take their input this way, through the first filter, which the runtime
    // adds itself. Filters are asked in the order they were added.
    uint32_t addInputFilter(std::function<bool(const SDL_Event&)> filter);
    void removeInputFilter(uint32_t id) { mInputFilters.remove(id); }

    // The classic display list (the stage's children) is composited above whatever
    // the GPU layer presented; this hook is drawn after it, before the swap.
    const runtime::OverlayCompositor* overlayCompositor() const { return mCompositor.get(); }
    void setOverlayRenderer(std::function<void()> render) { mOverlay = std::move(render); }
    // Called by the GPU layer's present(): something drew the frame, so the loop does
    // not clear it to the stage colour.
    void markPresented() { notePresent(nullptr, 0, nullptr); }
    // The same from a context, at its presentCount(): `changed` (window
    // pixels) is the only area where the window's picture differs from the
    // one that context presented before; null for anywhere. Where the window
    // shows that picture and nothing else changes, only the area is sent.
    void markPresented(const display3d::Context3D& context, const runtime::ShmPresenter::Area* changed);
    // Called by the GPU layer when its frame drew nothing: the picture it
    // presented last stands. When nothing else changed either (the classic
    // display list, a screenshot, the window) the frame shows nothing new and
    // the window keeps its last picture; otherwise `context` shows it again.
    void markUnchanged(std::shared_ptr<display3d::Context3D> context);
    // Frames that reached the window (swapped, or sent in part).
    uint64_t framesShown() const { return mFramesShown; }
    // Of those, the frames of which only the changed area was sent.
    uint64_t framesShownInPart() const { return mFramesShownInPart; }
    // The next frame shown is also written to `path` as a PNG; `done` learns whether
    // that worked.
    void requestScreenshot(std::string path, std::function<void(bool)> done = nullptr);

    // The window and its GL context (null without a window). The GPU layer renders
    // into this context's default framebuffer at the drawable size.
    runtime::Window* window() const { return mWindow.get(); }
    SDL_GLContext glContext() const;
    int drawableWidth() const;
    int drawableHeight() const;

    const std::shared_ptr<display::Stage>& stage() const { return mStage; }
    // Where "uncaughtError" events are dispatched.
    const std::shared_ptr<events::EventDispatcher>& uncaughtErrorEvents() const {
        return mUncaughtErrorEvents;
    }

    // Runs `f`, sending whatever escapes it to the uncaught-error path.
    template <typename F> void guard(F&& f) noexcept {
        try {
            f();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
    void reportUncaught(std::exception_ptr error) noexcept;

    // Delivers one SDL event as the loop would (tests feed events through this).
    void handleEvent(const SDL_Event& event);

  private:
    void turn();
    double nextDueTime() const;
    void start();
    void pumpEvents();
    void runPumps();
    void runFrame();
    void present();
    void notePresent(const void* context, uint64_t count, const runtime::ShmPresenter::Area* changed);
    // Sends the frame's changed area instead of swapping; false when the
    // window must swap.
    bool showInPart(const runtime::ShmPresenter::Area& area, int width, int height);
    void setActive(bool active);
    void syncStageSize(bool dispatch);
    void waitForWork();

    Options mOptions;
    runtime::Clock mClock;
    runtime::TimerQueue mTimers;
    std::unique_ptr<runtime::Window> mWindow;
    std::shared_ptr<display::Stage> mStage;
    std::shared_ptr<events::EventDispatcher> mUncaughtErrorEvents;
    std::unique_ptr<runtime::InputRouter> mInput;
    std::unique_ptr<runtime::TextFieldInput> mFieldInput;
    // Holds GL objects: goes before the window and its context.
    std::unique_ptr<runtime::OverlayCompositor> mCompositor;
    // Talks to the window's X connection: goes before the window too. Made
    // at the first frame shown; null where the window swaps.
    std::unique_ptr<runtime::ShmPresenter> mPresenter;
    bool mPresenterAsked = false;

    runtime::HookList<bool()> mPumps;
    bool mPumpsBusy = false;
    runtime::HookList<bool(const SDL_Event&)> mInputFilters;
    // One event serves every frame: the dispatcher reuses an event that is not
    // being dispatched, so a frame allocates nothing for it.
    std::shared_ptr<events::Event> mEnterFrame;

    std::function<void()> mOverlay;
    struct ScreenshotRequest {
        std::string path;
        std::function<void(bool)> done;
    };
    std::optional<ScreenshotRequest> mScreenshot;

    bool mStarted = false;
    bool mActive = false;
    bool mPresented = false;
    // The GPU layer kept its picture this frame (markUnchanged).
    bool mKept = false;
    std::weak_ptr<display3d::Context3D> mKeptContext;
    // The window's picture must be drawn whole at the next frame: it was
    // resized or exposed, or has never been drawn.
    bool mRepaint = true;
    uint64_t mFramesShown = 0;
    uint64_t mFramesShownInPart = 0;
    int mSwappedWidth = 0, mSwappedHeight = 0;
    int mSwapsAtSize = 0;
    static constexpr int SWAPS_AFTER_RESIZE = 3;
    // The picture the window shows: `count` presents of `context` (null when
    // it shows anything else), and what this frame presented.
    struct Picture {
        const void* context = nullptr;
        uint64_t count = 0;
        bool operator==(const Picture&) const = default;
    };
    Picture mShown;
    Picture mPresentedNow;
    int mPresentsNow = 0;
    std::optional<runtime::ShmPresenter::Area> mChangedNow;
    bool mExiting = false;
    int mExitCode = 0;
    uint64_t mFrameCount = 0;
    // Frames are due at mFrameEpoch + n * 1000 / rate for the n-th frame after it;
    // computing each time from n keeps the schedule free of accumulated rounding.
    double mFrameEpoch = 0;
    uint64_t mFramesSinceEpoch = 0;
    double mScheduledRate = 0;
    double mLastFrameTime = 0;

    std::shared_ptr<char> mLife = std::make_shared<char>(0);
};

} // namespace platform
