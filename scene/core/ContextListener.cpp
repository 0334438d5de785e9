/*
 * Ties a context-creation listener to the Stage3D of whichever driver is current in listen(), and
 * remembers both so that stop() undoes exactly that registration.
 */
#include "scene/core/ContextListener.h"

#include "platform/display3D/Stage3D.h"
#include "scene/core/SceneDriver.h"
#include "scene/events/Event.h"

namespace scene::core {

void ContextListener::listen(const platform::lang::FunctionPtr& listener) {
    if (listening()) return;
    SceneDriver* driver = SceneDriver::current();
    if (!driver) return;
    platform::display3d::Stage3D& stage3D = driver->stage3D();
    stage3D.addEventListener(events::Event::CONTEXT3D_CREATE, listener, false, 0, true);
    mStage3D = stage3D.weak_from_this();
    // The registration above is weak (its last argument), so this member holds the function until
    // stop(), which needs the same one to remove it.
    mListener = listener;
}

void ContextListener::stop() {
    if (auto stage3D = mStage3D.lock(); stage3D && mListener)
        static_cast<platform::display3d::Stage3D&>(*stage3D).removeEventListener(
            events::Event::CONTEXT3D_CREATE, mListener);
    mStage3D.reset();
    mListener = nullptr;
}

} // namespace scene::core
