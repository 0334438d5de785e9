/*
 * Answers questions about the current SceneDriver, looking it up afresh on each call, so results
 * follow a change of driver. Without a driver most queries return a neutral value such as null, 1
 * or an empty string, while the program functions and requireContext() throw MissingContextError.
 * The overloads that take an EventDispatcher work on that driver instead, current or not, and cast
 * it back to SceneDriver first.
 */
#include "scene/core/CurrentDriver.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Object.h"
#include "scene/core/SceneDriver.h"
#include "scene/errors/MissingContextError.h"

namespace scene::core {

bool CurrentDriver::exists() {
    return SceneDriver::current() != nullptr;
}

// The result shares ownership, so a caller that holds it keeps the driver alive even after another
// one becomes current.
std::shared_ptr<events::EventDispatcher> CurrentDriver::dispatcher() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? std::static_pointer_cast<events::EventDispatcher>(driver->shared_from_this()) : nullptr;
}

// A dispatcher that is not a SceneDriver is ignored, and the current driver stays as it was.
void CurrentDriver::makeCurrent(events::EventDispatcher& driver) {
    if (auto* sceneDriver = dynamic_cast<SceneDriver*>(&driver)) sceneDriver->makeCurrent();
}

platform::display3d::Context3D* CurrentDriver::context() {
    return SceneDriver::context();
}

// For callers that cannot go on without a context: null becomes an exception, so the reference
// needs no check.
platform::display3d::Context3D& CurrentDriver::requireContext() {
    platform::display3d::Context3D* context = SceneDriver::context();
    if (!context) throw errors::MissingContextError();
    return *context;
}

animation::Juggler* CurrentDriver::juggler() {
    return SceneDriver::juggler();
}

double CurrentDriver::contentScaleFactor() {
    return SceneDriver::contentScaleFactor();
}

bool CurrentDriver::handleLostContext() {
    return SceneDriver::handleLostContext();
}

platform::display3d::Stage3D* CurrentDriver::stage3D() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? &driver->stage3D() : nullptr;
}

// Hands out a bare pointer taken from the driver's shared one; it gives the caller no ownership,
// so don't store it.
display::Stage* CurrentDriver::stage() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->stage().get() : nullptr;
}

display::DisplayObject* CurrentDriver::root() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->root().get() : nullptr;
}

std::shared_ptr<platform::display::Stage> CurrentDriver::nativeStage() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->nativeStage() : nullptr;
}

platform::geom::Rectangle CurrentDriver::viewPort() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->viewPort() : platform::geom::Rectangle();
}

// The stage's scale counts only if the driver supports high resolutions and has a native stage.
// With a stage scale of 2 the result is 2 when support is on, and 1 when it is off.
double CurrentDriver::nativeScaleFactor() {
    SceneDriver* driver = SceneDriver::current();
    if (driver && driver->supportHighResolutions() && driver->nativeStage())
        return driver->nativeStage()->contentsScaleFactor();
    return 1;
}

std::string CurrentDriver::profile() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->profile() : std::string();
}

platform::lang::ObjectPtr CurrentDriver::contextData() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->contextData() : nullptr;
}

// Returns a reference, so there is no null to fall back on: a missing driver raises the same error
// as a missing context.
const CurrentDriver::Program3DPtr& CurrentDriver::program(std::string_view name) {
    SceneDriver* driver = SceneDriver::current();
    if (!driver) throw errors::MissingContextError();
    return driver->getProgram(name);
}

CurrentDriver::Program3DPtr CurrentDriver::registerProgramFromSource(std::string_view name,
                                                                     std::string_view vertexShader,
                                                                     std::string_view fragmentShader) {
    SceneDriver* driver = SceneDriver::current();
    if (!driver) throw errors::MissingContextError();
    return driver->registerProgramFromSource(name, vertexShader, fragmentShader);
}

platform::lang::NativePtr CurrentDriver::validationQueue() {
    SceneDriver* driver = SceneDriver::current();
    return driver ? driver->validationQueue() : nullptr;
}

// Without a current driver the queue is dropped, not kept for a later one.
void CurrentDriver::setValidationQueue(platform::lang::NativePtr queue) {
    if (SceneDriver* driver = SceneDriver::current()) driver->setValidationQueue(std::move(queue));
}

// Searches all drivers, not just the current one, and compares stages by address. The null check
// must come first: a driver whose own stage is null would otherwise match a null argument.
std::shared_ptr<events::EventDispatcher> CurrentDriver::showing(const display::Stage* stage) {
    if (!stage) return nullptr;
    for (SceneDriver* driver : SceneDriver::all())
        if (driver->stage().get() == stage)
            return std::static_pointer_cast<events::EventDispatcher>(driver->shared_from_this());
    return nullptr;
}

// The pointer refers to the given driver's main juggler; null means that the dispatcher is not a
// SceneDriver.
animation::Juggler* CurrentDriver::juggler(events::EventDispatcher& driver) {
    auto* sceneDriver = dynamic_cast<SceneDriver*>(&driver);
    return sceneDriver ? &sceneDriver->mainJuggler() : nullptr;
}

std::shared_ptr<display::Stage> CurrentDriver::stage(events::EventDispatcher& driver) {
    auto* sceneDriver = dynamic_cast<SceneDriver*>(&driver);
    return sceneDriver ? sceneDriver->stage() : nullptr;
}

std::shared_ptr<platform::display::Stage> CurrentDriver::nativeStage(events::EventDispatcher& driver) {
    auto* sceneDriver = dynamic_cast<SceneDriver*>(&driver);
    return sceneDriver ? sceneDriver->nativeStage() : nullptr;
}

// Null can mean either a dispatcher of another type or a driver that returns no overlay; callers
// can't tell the two apart.
std::shared_ptr<platform::display::Sprite> CurrentDriver::nativeOverlay(events::EventDispatcher& driver) {
    auto* sceneDriver = dynamic_cast<SceneDriver*>(&driver);
    return sceneDriver ? sceneDriver->nativeOverlay() : nullptr;
}

} // namespace scene::core
