/*
 * Tracks one touch through a drag and turns its movement into began, changed and ended reports.
 * checkGesture decides from the touch's phase whether a drag is under way, and updateValue sends
 * the movement since the previous sample and closes the drag on release. The two share the flag
 * _hasBegan: the first movement sets it, and the end of the touch clears it.
 */
#include "gesture/gestures/PanGestureRecognizer.h"

#include "gesture/data/Gesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "gesture/utils/GestureState.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

#include <limits>

namespace gesture::gestures {

using scene::events::TouchPhase;

PanGestureRecognizer::PanGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::PAN, priority, requireGestureRecognizerToFail, true, 1),
      _sX(std::numeric_limits<double>::quiet_NaN()), _sY(std::numeric_limits<double>::quiet_NaN()) {}

platform::lang::ClassInfo& PanGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::PanGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void PanGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PanGestureRecognizer>(); });
}

bool PanGestureRecognizer::checkGesture(const TouchList& touches) {
    const auto& touch = *touches.front();
    const std::string& phase = touch.phase();
    if (phase == TouchPhase::BEGAN) {
        _sX = touch.globalX();
        _sY = touch.globalY();
        return false;
    }
    if (phase == TouchPhase::MOVED) {
        // The began callback fires only on the movement that finds the flag still clear, so later
        // movements of the same drag do not repeat it.
        if (!_hasBegan && _callBack && _callBack->began) gestureBegan();
        _hasBegan = true;
        return true;
    }
    if (phase == TouchPhase::ENDED) {
        // The answer is taken before the flag is cleared: a release after movement gives true, a
        // release without movement gives false.
        bool answer = _hasBegan;
        _hasBegan = false;
        return answer;
    }
    return false;
}

bool PanGestureRecognizer::updateValue(const TouchList& touches) {
    // NOTE: the callbacks may end the manager; the chain pass keeps this recogniser alive.
    const auto touch = touches.front();
    if (_callBack && _callBack->changed) {
        // The state reads "began" during updates.
        _result->state = utils::GestureState::BEGAN;
        // Each step is relative to the previous sample, so a listener adds the steps up: global x
        // going 100, 104, 110 reports 4 and then 6.
        _result->dx = touch->globalX() - touch->previousGlobalX();
        _result->dy = touch->globalY() - touch->previousGlobalY();
        report(_callBack->changed, _result);
    }
    // The end comes after the changed report, so the last step reaches the listener before the
    // drag closes.
    if (touch->phase() == TouchPhase::ENDED) {
        _hasBegan = false;
        gestureEnded();
    }
    return _hasBegan;
}

} // namespace gesture::gestures
