/*
 * Connects Stage3D and Context3D to the runtime: it creates contexts on the runtime's window,
 * defers tasks through its timers and pumps, and passes on reports of presented or unchanged
 * frames. install() makes a host and appends a Stage3D that is given it both as a reference and as
 * a shared pointer.
 */
#include "platform/runtime/RuntimeStage3DHost.h"

#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Error.h"
#include "platform/runtime/Window.h"

namespace platform::runtime {

using display3d::Context3D;
using display3d::GlBackend;
using display3d::Stage3D;

void RuntimeStage3DHost::install(Runtime& runtime) {
    auto host = std::make_shared<RuntimeStage3DHost>(runtime);
    runtime.stage()->stage3Ds().push_back(std::make_shared<Stage3D>(*host, host));
}

void RuntimeStage3DHost::post(std::function<void()> task) {
    mRuntime.setTimeout(std::move(task), 0);
}

void RuntimeStage3DHost::postAfterNextFrame(std::function<void()> task) {
    // A pump runs every turn before the frame check, so it first sees the frame
    // count move on the turn after that frame.
    const uint64_t frame = mRuntime.frameCount();
    // The pump needs its own id to remove itself, but addPump() returns it only after the lambda
    // is built, so both reach it through a shared pointer.
    auto id = std::make_shared<uint32_t>(0);
    *id = mRuntime.addPump([this, frame, id, task = std::move(task)] {
        if (mRuntime.frameCount() == frame) return true;
        // Removed before the task runs, so a task that throws leaves no pump behind.
        mRuntime.removePump(*id);
        task();
        return false;
    });
}

std::shared_ptr<Context3D> RuntimeStage3DHost::createContext3D(std::string_view profile) {
    runtime::Window* window = mRuntime.window();
    if (!window) return nullptr;
    // The GL backend works on the current context, so this comes before creating it.
    window->makeCurrent();
    try {
        return std::make_shared<Context3D>(std::make_shared<GlBackend>(), std::string(profile), this);
    } catch (const lang::Error& e) {
        trace(std::string("Stage3D: ") + e.message());
        return nullptr;
    }
}

void RuntimeStage3DHost::markPresented() {
    mRuntime.markPresented();
}

void RuntimeStage3DHost::markPresentedArea(const Context3D& context, const display3d::ScissorBox* changed) {
    if (!changed) {
        mRuntime.markPresented(context, nullptr);
        return;
    }
    const runtime::ShmPresenter::Area area{changed->x, changed->y, changed->width, changed->height};
    mRuntime.markPresented(context, &area);
}

void RuntimeStage3DHost::markUnchanged(Context3D& context) {
    // shared_from_this() needs a context owned by a shared_ptr, as createContext3D() makes them;
    // otherwise it throws std::bad_weak_ptr.
    mRuntime.markUnchanged(std::static_pointer_cast<Context3D>(context.shared_from_this()));
}

double RuntimeStage3DHost::contentsScaleFactor() const {
    return mRuntime.stage()->contentsScaleFactor();
}

} // namespace platform::runtime
