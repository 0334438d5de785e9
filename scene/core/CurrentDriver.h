#pragma once

#include "platform/display/Forward.h"
#include "platform/geom/Forward.h"
#include "platform/lang/Forward.h"
#include "scene/animation/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::display3d {
class Context3D;
class Program3D;
class Stage3D;
} // namespace platform::display3d

namespace scene::core {

// The narrow door to the scene driver whose work is running. Textures, batches,
// filters, particles and the display tree reach the running driver only through
// here, so they do not depend on the driver's own header and there is one place
// (and one error text) for "no context".
//
// The driver is handed out as an event dispatcher: leaf objects listen to its
// "context3DCreate", key per-driver caches by it and hold it weakly, and need
// nothing more of it.
class CurrentDriver {
  public:
    using Program3DPtr = std::shared_ptr<platform::display3d::Program3D>;

    // Whether a driver is current.
    static bool exists();
    // The current driver, or null.
    static std::shared_ptr<events::EventDispatcher> dispatcher();
    // Makes `driver` current again (work resumed later on its behalf, such as a
    // load finishing). Does nothing for a dispatcher that is not a driver.
    static void makeCurrent(events::EventDispatcher& driver);

    // The current driver's context, or null without a driver or before the
    // context exists.
    static platform::display3d::Context3D* context();
    // The same, or MissingContextError "SceneDriver context is missing".
    static platform::display3d::Context3D& requireContext();
    // The current driver's juggler, or null.
    static animation::Juggler* juggler();
    // Back-buffer pixels per stage unit of the current driver; 1 without one.
    static double contentScaleFactor();
    // Whether lost contexts are set up again (a setting of every driver).
    static bool handleLostContext();

    // The current driver's Stage3D, scene stage and root object, or null.
    static platform::display3d::Stage3D* stage3D();
    static display::Stage* stage();
    static display::DisplayObject* root();
    // The current driver's native stage, or null.
    static std::shared_ptr<platform::display::Stage> nativeStage();
    // Where the current driver draws on its native stage; empty without a driver.
    static platform::geom::Rectangle viewPort();
    // Native stage pixels per native unit: the native stage's factor when the
    // current driver supports high resolutions, else 1.
    static double nativeScaleFactor();
    // The current driver's GPU profile; empty without a driver or before it is known.
    static std::string profile();
    // The store of things that belong to the current driver's GPU context, or null.
    static platform::lang::ObjectPtr contextData();

    // Shader programs of the current driver's Stage3D by name (null when none is
    // registered). MissingContextError without a current driver.
    static const Program3DPtr& program(std::string_view name);
    static Program3DPtr registerProgramFromSource(std::string_view name, std::string_view vertexShader,
                                                  std::string_view fragmentShader);

    // A slot per driver for the validation queue of a higher layer: the scene
    // layer only keeps it (the higher layer lets the driver's juggler run it, so
    // validation happens inside the scene advance). Null without a driver or
    // before one is attached; attaching without a driver does nothing.
    static platform::lang::NativePtr validationQueue();
    static void setValidationQueue(platform::lang::NativePtr queue);

    // A given driver (as handed out by `dispatcher` or `showing`), current or
    // not: for higher layers that keep state per driver. Every one answers null
    // for a dispatcher that is not a driver.
    // The live driver whose scene stage is `stage`, or null.
    static std::shared_ptr<events::EventDispatcher> showing(const display::Stage* stage);
    static animation::Juggler* juggler(events::EventDispatcher& driver);
    static std::shared_ptr<display::Stage> stage(events::EventDispatcher& driver);
    static std::shared_ptr<platform::display::Stage> nativeStage(events::EventDispatcher& driver);
    // The native layer the driver keeps above its own drawing.
    static std::shared_ptr<platform::display::Sprite> nativeOverlay(events::EventDispatcher& driver);
};

} // namespace scene::core
