/*
 * Manages the life of one GPU context for a stage. A request is validated at once, then posted to
 * the host; the posted task runs createContext, which replaces the old context and dispatches
 * either a creation or an error event. Simulated loss goes through the same createContext, only
 * scheduled after the next frame. Position changes are stored and forwarded to whichever context
 * exists.
 */
#include "platform/display3D/Stage3D.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/GpuNames.h"
#include "platform/display3D/Stage3DHost.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <cmath>

namespace platform::display3d {

Stage3D::Stage3D(Stage3DHost& host, std::shared_ptr<Stage3DHost> keepAlive)
    : mHost(host), mKeepAlive(std::move(keepAlive)) {}

Stage3D::~Stage3D() = default;

lang::ClassInfo& Stage3D::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Stage3D", &events::EventDispatcher::staticClassInfo());
    return info;
}

void Stage3D::registerClass() {
    auto& info = staticClassInfo();
    info.property<Stage3D>("x", &Stage3D::x, &Stage3D::setX)
        .property<Stage3D>("y", &Stage3D::y, &Stage3D::setY)
        .property<Stage3D>("visible", &Stage3D::visible, &Stage3D::setVisible);
}

void Stage3D::setX(double x) {
    mX = x;
    placeContext();
}

void Stage3D::setY(double y) {
    mY = y;
    placeContext();
}

void Stage3D::placeContext() {
    // Without a context the position just waits in mX and mY until createContext applies it.
    // lround rounds halves away from zero, so 10.5 becomes 11 and -0.5 becomes -1.
    if (mContext)
        mContext->setPresentOrigin(static_cast<int>(std::lround(mX)), static_cast<int>(std::lround(mY)));
}

void Stage3D::requestContext3D(std::string_view renderMode, std::string_view profile) {
    if (renderMode != "auto" && renderMode != "software")
        throw lang::ArgumentError("Stage3D.requestContext3D: unknown render mode \"" +
                                  std::string(renderMode) + "\"");
    if (!GpuNames::isProfile(profile))
        throw lang::ArgumentError("Stage3D.requestContext3D: unknown profile \"" + std::string(profile) +
                                  "\"");
    std::weak_ptr<lang::NativeObject> weak = weak_from_this();
    // The profile is copied into a string because the view's text may be gone when the task runs.
    // The weak pointer lets the stage be destroyed meanwhile; the task then does nothing.
    mHost.post([weak, p = std::string(profile)] {
        if (auto self = std::static_pointer_cast<Stage3D>(weak.lock())) self->createContext(p);
    });
}

void Stage3D::createContext(const std::string& profile) {
    // A repeated request gives up the previous context before a new one is made, so a failure
    // leaves context3D() null.
    if (mContext) mContext->dispose(false);
    mContext = mHost.createContext3D(profile);
    if (!mContext) {
        dispatchEvent(std::make_shared<events::ErrorEvent>(
            events::ErrorEvent::ERROR, false, false, "Context3D not available: no GPU context can be made",
            CONTEXT_NOT_AVAILABLE));
        return;
    }
    // Comes before the event so that listeners find the context already at the stage's position.
    placeContext();
    dispatchEvent(std::make_shared<events::Event>(events::Event::CONTEXT3D_CREATE));
}

void Stage3D::simulateContextLoss() {
    if (!mContext || mContext->disposed()) return;
    mContext->loseDevice();
    std::weak_ptr<lang::NativeObject> weak = weak_from_this();
    // The profile is read now, so the replacement uses the lost context's profile even if mContext
    // changes before the task runs.
    mHost.postAfterNextFrame([weak, p = mContext->profile()] {
        if (auto self = std::static_pointer_cast<Stage3D>(weak.lock())) self->createContext(p);
    });
}

} // namespace platform::display3d
