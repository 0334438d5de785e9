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
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    scene::registerSceneClasses();

    data::Gesture::registerClass();
    data::PanGesture::registerClass();
    data::TapGesture::registerClass();
    data::GestureVars::registerClass();
    events::VornGestureEvent::registerClass();
    GestureManager::registerClass();
    gestures::GestureRecognizerPlugin::registerClass();
    gestures::TapGestureRecognizer::registerClass();
    gestures::DoubleTapGestureRecognizer::registerClass();
    gestures::HoldGestureRecognizer::registerClass();
    gestures::PanGestureRecognizer::registerClass();
    gestures::SwipeGestureRecognizer::registerClass();
    gestures::PinchGestureRecognizer::registerClass();
    gestures::RotationGestureRecognizer::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(data::Gesture::staticClassInfo());
    registry.add(data::PanGesture::staticClassInfo());
    registry.add(data::TapGesture::staticClassInfo());
    registry.add(data::GestureVars::staticClassInfo());
    registry.add(events::VornGestureEvent::staticClassInfo());
    registry.add(GestureManager::staticClassInfo());
    registry.add(gestures::TapGestureRecognizer::staticClassInfo());
    registry.add(gestures::DoubleTapGestureRecognizer::staticClassInfo());
    registry.add(gestures::HoldGestureRecognizer::staticClassInfo());
    registry.add(gestures::PanGestureRecognizer::staticClassInfo());
    registry.add(gestures::SwipeGestureRecognizer::staticClassInfo());
    registry.add(gestures::PinchGestureRecognizer::staticClassInfo());
    registry.add(gestures::RotationGestureRecognizer::staticClassInfo());
}

} // namespace gesture
