#include "circuit/CircuitClasses.h"

#include "circuit/gesture/GestureManager.h"
#include "circuit/gesture/data/GestureVars.h"
#include "circuit/gesture/data/PanGesture.h"
#include "circuit/gesture/data/TapGesture.h"
#include "circuit/gesture/events/VornGestureEvent.h"
#include "circuit/gesture/gestures/DoubleTapGestureRecognizer.h"
#include "circuit/gesture/gestures/HoldGestureRecognizer.h"
#include "circuit/gesture/gestures/PanGestureRecognizer.h"
#include "circuit/gesture/gestures/PinchGestureRecognizer.h"
#include "circuit/gesture/gestures/RotationGestureRecognizer.h"
#include "circuit/gesture/gestures/SwipeGestureRecognizer.h"
#include "circuit/gesture/gestures/TapGestureRecognizer.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace circuit {

namespace {

template <typename T> void addRecognizer(platform::lang::ClassRegistry& registry) {
    T::staticClassInfo().setFactory([] { return std::make_shared<T>(); });
    registry.add(T::staticClassInfo());
}

} // namespace

void registerCircuitClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    using namespace vorngesture;
    data::Gesture::registerClass();
    data::PanGesture::registerClass();
    data::TapGesture::registerClass();
    data::GestureVars::registerClass();
    events::VornGestureEvent::registerClass();
    GestureManager::registerClass();
    gestures::GestureRecognizerPlugin::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(data::Gesture::staticClassInfo());
    registry.add(data::PanGesture::staticClassInfo());
    registry.add(data::TapGesture::staticClassInfo());
    registry.add(data::GestureVars::staticClassInfo());
    registry.add(events::VornGestureEvent::staticClassInfo());
    registry.add(GestureManager::staticClassInfo());
    addRecognizer<gestures::TapGestureRecognizer>(registry);
    addRecognizer<gestures::DoubleTapGestureRecognizer>(registry);
    addRecognizer<gestures::HoldGestureRecognizer>(registry);
    addRecognizer<gestures::PanGestureRecognizer>(registry);
    addRecognizer<gestures::SwipeGestureRecognizer>(registry);
    addRecognizer<gestures::PinchGestureRecognizer>(registry);
    addRecognizer<gestures::RotationGestureRecognizer>(registry);
}

} // namespace circuit
