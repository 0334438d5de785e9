#include "scene/core/SceneDriver.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/Event.h"
#include "scene/events/Event.h"

namespace scene::core {

namespace {
SceneDriver* sCurrent = nullptr;
bool sHandleLostContext = false;
} // namespace

SceneDriver::SceneDriver(std::shared_ptr<platform::display3d::Stage3D> stage3D, std::string profile)
    : mStage3D(std::move(stage3D)), mProfile(std::move(profile)) {
    mContextListener = platform::lang::Function::bind(this, &SceneDriver::onContextCreated);
    mStage3D->addEventListener(platform::events::Event::CONTEXT3D_CREATE, mContextListener);
    sCurrent = this;
}

SceneDriver::~SceneDriver() {
    mStage3D->removeEventListener(platform::events::Event::CONTEXT3D_CREATE, mContextListener);
    if (sCurrent == this) sCurrent = nullptr;
}

SceneDriver* SceneDriver::current() { return sCurrent; }

platform::display3d::Context3D* SceneDriver::context() {
    return sCurrent ? sCurrent->context3D().get() : nullptr;
}

double SceneDriver::contentScaleFactor() { return sCurrent ? sCurrent->mContentScaleFactor : 1.0; }

bool SceneDriver::handleLostContext() { return sHandleLostContext; }

void SceneDriver::setHandleLostContext(bool value) { sHandleLostContext = value; }

void SceneDriver::makeCurrent() { sCurrent = this; }

const std::shared_ptr<platform::display3d::Context3D>& SceneDriver::context3D() const {
    return mStage3D->context3D();
}

void SceneDriver::onContextCreated() {
    // NOTE: listeners may dispose this driver's owner; keep it alive for the walk.
    auto keepAlive = shared_from_this();
    dispatchEventWith(events::Event::CONTEXT3D_CREATE);
}

} // namespace scene::core
