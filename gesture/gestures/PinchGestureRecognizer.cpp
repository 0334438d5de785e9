/*
 * Follows two fingers and reports how their midpoint moves and how their distance changes.
 * checkGesture takes the first measurement of a pinch, and updateValue compares each later sample
 * with the one before and then makes the new sample the baseline. Both send their results through
 * reportChange, which reads the shared offset and location fields. The pinch ends in updateValue
 * as soon as there are no longer two live touches.
 */
#include "gesture/gestures/PinchGestureRecognizer.h"

#include "gesture/data/Gesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

#include <cmath>

namespace gesture::gestures {

using scene::events::TouchPhase;

namespace {

// A finger in its ended phase can still be in the list, so the size alone does not show that both
// are down.
bool twoLiveTouches(const GestureRecognizerPlugin::TouchList& touches) {
    return touches.size() == 2 && touches[0]->phase() != TouchPhase::ENDED &&
           touches[1]->phase() != TouchPhase::ENDED;
}

} // namespace

PinchGestureRecognizer::PinchGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::PINCH, priority, requireGestureRecognizerToFail, true, 2) {}

platform::lang::ClassInfo& PinchGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::PinchGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void PinchGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PinchGestureRecognizer>(); });
}

void PinchGestureRecognizer::reportChange(double scale) {
    // Without a changed callback only the report is skipped; the callers have already updated the
    // midpoint and the baseline.
    if (!_callBack || !_callBack->changed) return;
    _result->dx = _offsetX;
    _result->dy = _offsetY;
    _result->dScale = scale;
    _result->localLocation = _localLocation;
    report(_callBack->changed, _result);
}

bool PinchGestureRecognizer::checkGesture(const TouchList& touches) {
    if (!twoLiveTouches(touches)) {
        _cx = 0;
        _offsetX = _offsetY = 0;
        return false;
    }
    // A running pinch keeps its baseline here, because measuring again would swallow the change
    // that updateValue has yet to compare.
    if (_cx != 0) return true;
    const auto& first = *touches[0];
    const auto& second = *touches[1];
    _cx = (first.globalX() + second.globalX()) * 0.5;
    _cy = (first.globalY() + second.globalY()) * 0.5;
    _d1X = first.globalX() - second.globalX();
    _d1Y = first.globalY() - second.globalY();
    locateInTarget(_cx, _cy, _localLocation);
    // The opening report carries the neutral factor 1, which leaves a product of factors
    // unchanged.
    reportChange(1);
    return true;
}

bool PinchGestureRecognizer::updateValue(const TouchList& touches) {
    if (twoLiveTouches(touches)) {
        const auto& first = *touches[0];
        const auto& second = *touches[1];
        // The old midpoint is saved before it is overwritten, since the offset is the difference
        // of the two.
        const double oldX = _cx, oldY = _cy;
        _cx = (first.globalX() + second.globalX()) * 0.5;
        _cy = (first.globalY() + second.globalY()) * 0.5;
        _offsetX = _cx - oldX;
        _offsetY = _cy - oldY;
        _d2X = first.globalX() - second.globalX();
        _d2Y = first.globalY() - second.globalY();
        locateInTarget(_cx, _cy, _localLocation);
        // Two fingers that met at one point have no distance to compare with: the
        // step counts as no zoom rather than an infinite or undefined one.
        const double before = std::hypot(_d1X, _d1Y);
        // Fingers at x 100 and 300 on one height, moving to 80 and 320, give 240 / 200 = 1.2 with
        // a midpoint offset of 0. Going on to a distance of 300 gives 1.25, and 1.2 * 1.25 = 1.5
        // is the whole zoom.
        const double scale = before > 0 ? std::hypot(_d2X, _d2Y) / before : 1.0;
        _d1X = _d2X;
        _d1Y = _d2Y;
        reportChange(scale);
        return true;
    }
    // Marks the pinch as over, so the next pair of live touches makes checkGesture measure a new
    // baseline.
    _cx = 0;
    if (touches.size() == 2) _offsetX = _offsetY = 0;
    gestureEnded();
    return false;
}

} // namespace gesture::gestures
