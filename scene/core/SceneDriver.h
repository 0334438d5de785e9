#pragma once

#include "scene/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace platform::display3d {
class Context3D;
class Stage3D;
} // namespace platform::display3d

namespace scene::core {

// The driver of one scene on one Stage3D: the GPU context it draws with, the
// content scale factor, and the class-level "current" instance through which
// textures and rendering reach both. Each "context3DCreate" of the Stage3D (the
// first context and every one after a loss) is dispatched again on the driver,
// with the new context already in place.
//
// FIXME: the frame loop, view port, input and the program registry arrive with
// the driver work; this is the part that textures and rendering read.
//
// Drivers are owned by std::shared_ptr (they dispatch events).
class SceneDriver : public events::EventDispatcher {
  public:
    // Becomes the current instance. `profile` is the one requested of the Stage3D.
    explicit SceneDriver(std::shared_ptr<platform::display3d::Stage3D> stage3D,
                         std::string profile = "baseline");
    ~SceneDriver() override;

    static SceneDriver* current();
    // The current instance's context; null without a current instance or context.
    static platform::display3d::Context3D* context();
    // Pixels per point of the current instance; 1 without one.
    static double contentScaleFactor();
    // Whether GPU resources rebuild themselves after a lost context. Set once
    // before the first instance is made.
    static bool handleLostContext();
    static void setHandleLostContext(bool value);

    void makeCurrent();
    const std::string& profile() const { return mProfile; }
    platform::display3d::Stage3D& stage3D() const { return *mStage3D; }
    const std::shared_ptr<platform::display3d::Context3D>& context3D() const;
    double scaleFactor() const { return mContentScaleFactor; }
    void setScaleFactor(double value) { mContentScaleFactor = value; }

    // What belongs to this driver's GPU context, under string keys ("SceneDriver.programs",
    // the bitmap-font registry, ...).
    using ContextData = std::unordered_map<std::string, std::shared_ptr<void>>;
    ContextData& contextData() { return mContextData; }

  private:
    void onContextCreated();

    std::shared_ptr<platform::display3d::Stage3D> mStage3D;
    std::string mProfile;
    double mContentScaleFactor = 1.0;
    ContextData mContextData;
    platform::lang::FunctionPtr mContextListener;
};

} // namespace scene::core
