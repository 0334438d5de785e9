/*
 * Recognises a flick by remembering the newest movement of one touch and judging it on release.
 * checkGesture clears the sample when the touch begins, overwrites it on each movement and tests
 * it at the end. executeGesturRecognizedCallback then reads the same fields for its report, so
 * they must stay untouched between the release and that call.
 */
#include "gesture/gestures/SwipeGestureRecognizer.h"

#include "gesture/data/Gesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "gesture/utils/GestureState.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

#include <cmath>
#include <limits>

namespace gesture::gestures {

using scene::events::TouchPhase;

// Comparisons with NaN are false, so a release with no earlier touch cannot pass the distance
// test.
SwipeGestureRecognizer::SwipeGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::SWIPE, priority, requireGestureRecognizerToFail, false, 1),
      _dx(std::numeric_limits<double>::quiet_NaN()), _dy(std::numeric_limits<double>::quiet_NaN()) {}

platform::lang::ClassInfo& SwipeGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::SwipeGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void SwipeGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<SwipeGestureRecognizer>(); });
}

bool SwipeGestureRecognizer::checkGesture(const TouchList& touches) {
    const auto& touch = *touches.front();
    const std::string& phase = touch.phase();
    if (phase == TouchPhase::BEGAN) {
        // A touch released without moving keeps these zeros and is therefore no flick.
        _dx = _dy = _interval = _preTimeStamp = 0;
    } else if (phase == TouchPhase::MOVED) {
        _dx = touch.globalX() - touch.previousGlobalX();
        _dy = touch.globalY() - touch.previousGlobalY();
        // The first movement subtracts the 0 set at the beginning, so its interval is the whole
        // timestamp; later ones give the gap between two movements.
        _interval = touch.timestamp() - _preTimeStamp;
        _preTimeStamp = touch.timestamp();
    } else if (phase == TouchPhase::ENDED) {
        // Both limits are strict, and the time limit applies to the vertical part alone. With the
        // defaults, dx 6 passes at any interval, dy -8 passes at 0.05 but not at 0.1, and a
        // movement of exactly 5 fails.
        return std::abs(_dx) > _point_max || (std::abs(_dy) > _point_max && _interval < _interval_max);
    }
    return false;
}

void SwipeGestureRecognizer::executeGesturRecognizedCallback() {
    if (!_callBack || !_callBack->recognized) return;
    auto event = std::make_shared<events::VornGestureEvent>(events::VornGestureEvent::VORN_GESTURE, manager(),
                                                            utils::GestureState::RECOGNIZED);
    event->dx = _dx;
    event->dy = _dy;
    event->interval = _interval;
    report(_callBack->recognized, event);
}

} // namespace gesture::gestures
