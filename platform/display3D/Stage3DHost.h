#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace platform::display3d {

class Context3D;
struct ScissorBox;

// What the GPU layer needs of the runtime that owns the window and the GL
// context. The runtime implements it; tests use ManualStage3DHost.
class Stage3DHost {
  public:
    virtual ~Stage3DHost() = default;

    // Runs `task` later on the loop thread, after the current callback returns.
    virtual void post(std::function<void()> task) = 0;
    // Runs `task` once the next frame has been shown, so that frame still sees the
    // state of now (a lost context is replaced only after a frame has seen it lost).
    virtual void postAfterNextFrame(std::function<void()> task) { post(std::move(task)); }
    // A new context for `profile` (already checked), or null when no GPU context
    // can be had; the GL context must be current.
    virtual std::shared_ptr<Context3D> createContext3D(std::string_view profile) = 0;
    // Context3D::present: the frame is drawn; the runtime swaps once per frame.
    virtual void markPresented() = 0;
    // The same, told what changed in the window: `changed` (window pixels,
    // top-left origin) is the only area where the window's picture differs
    // from the one `context` presented before this (its presentCount() - 1);
    // null when it may differ anywhere. A runtime that can show a window in
    // part uses it; the others need only know that the frame was drawn.
    virtual void markPresentedArea(const Context3D& context, const ScissorBox* changed) {
        (void)context;
        (void)changed;
        markPresented();
    }
    // Context3D::keepPresented: the frame drew nothing and the picture the
    // context presented last stands; the runtime need not swap for it, and can
    // show it again with presentAgain() when something else must be drawn.
    virtual void markUnchanged(Context3D& context) {}
    // Back-buffer pixels per native stage unit where the best resolution is asked for.
    virtual double contentsScaleFactor() const { return 1.0; }
};

} // namespace platform::display3d
