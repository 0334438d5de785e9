/*
 * Enters the gesture layer's scriptable classes in the process-wide class registry, after the
 * scene layer has entered its own. PropGesture is absent because it is a plain C++ node without
 * class information.
 */
#include "gesture/GestureClasses.h"
#include "scene/SceneClasses.h"

#include "gesture/GestureManager.h"
#include "gesture/data/GestureVars.h"
#include "gesture/data/PanGesture.h"
#include "gesture/data/TapGesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "gesture/gestures/DoubleTapGestureRecognizer.h"
#include "gesture/gestures/HoldGestureRecognizer.h"
#include "gesture/gestures/PanGestureRecognizer.h"
#include "gesture/gestures/PinchGestureRecognizer.h"
#include "gesture/gestures/RotationGestureRecognizer.h"
#include "gesture/gestures/SwipeGestureRecognizer.h"
#include "gesture/gestures/TapGestureRecognizer.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace gesture {

void registerGestureClasses() {
    // The layers this one stands on first (its line of the layer table).
    scene::registerSceneClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<data::Gesture>();
    registry.enter<data::PanGesture>();
    registry.enter<data::TapGesture>();
    registry.enter<data::GestureVars>();
    registry.enter<events::VornGestureEvent>();
    registry.enter<GestureManager>();
    // The base goes in ahead of the seven recognisers derived from it. GestureManager builds
    // recognisers from its own factory table and does not look them up here, so a new gesture kind
    // needs both an entry in this list and a row in GestureManager::_gesturePlugins.
    registry.enter<gestures::GestureRecognizerPlugin>();
    registry.enter<gestures::TapGestureRecognizer>();
    registry.enter<gestures::DoubleTapGestureRecognizer>();
    registry.enter<gestures::HoldGestureRecognizer>();
    registry.enter<gestures::PanGestureRecognizer>();
    registry.enter<gestures::SwipeGestureRecognizer>();
    registry.enter<gestures::PinchGestureRecognizer>();
    registry.enter<gestures::RotationGestureRecognizer>();
}

} // namespace gesture
