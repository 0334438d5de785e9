/*
 * Measures how far two fingers turn around a centre that is worked out anew from each movement.
 * checkGesture opens the turn and stores the starting positions; updateValue compares the current
 * positions with the stored ones, reports the change of angle and the shift of the centre, and
 * then stores the current ones. A position or angle of 0 stands for not yet measured. The turn
 * closes in updateValue, which clears the positions, the angle and the flag for the next start.
 */
#include "gesture/gestures/RotationGestureRecognizer.h"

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

// The x difference goes first: with y growing downwards, a clockwise turn on the
// screen makes this angle fall, so previous minus current is positive.
double angleOf(double dx, double dy) {
    return std::atan2(dx, dy);
}

} // namespace

RotationGestureRecognizer::RotationGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::ROTATE, priority, requireGestureRecognizerToFail, true, 2) {
}

platform::lang::ClassInfo& RotationGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::RotationGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void RotationGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<RotationGestureRecognizer>(); });
}

bool RotationGestureRecognizer::checkGesture(const TouchList& touches) {
    if (touches.size() != 2) {
        _cx = 0;
        _offsetX = _offsetY = _angle1 = _angle2 = 0;
        // The flag is only read here; clearing it and ending the turn is left to updateValue.
        return _hasBegan;
    }
    const auto& first = *touches[0];
    const auto& second = *touches[1];
    if (first.phase() == TouchPhase::ENDED || second.phase() == TouchPhase::ENDED) return _hasBegan;
    if (!_hasBegan) {
        gestureBegan();
        _x1 = _y1 = _x2 = _y2 = 0;
        _angle1 = 0;
        _hasBegan = true;
    } else if (_x1 != 0) {
        // The stored positions are the previous sample of a running turn, so they must survive
        // until updateValue has compared them.
        return true;
    }
    _x1 = first.globalX();
    _y1 = first.globalY();
    _x2 = second.globalX();
    _y2 = second.globalY();
    _angle1 = 0;
    return true;
}

bool RotationGestureRecognizer::updateValue(const TouchList& touches) {
    if (touches.size() != 2 || touches[0]->phase() == TouchPhase::ENDED ||
        touches[1]->phase() == TouchPhase::ENDED) {
        _hasBegan = false;
        gestureEnded();
        _x1 = _y1 = _x2 = _y2 = 0;
        _angle1 = 0;
        return false;
    }
    _x3 = touches[0]->globalX();
    _y3 = touches[0]->globalY();
    _x4 = touches[1]->globalX();
    _y4 = touches[1]->globalY();
    const double m1 = std::hypot(_x3 - _x1, _y3 - _y1);
    const double m2 = std::hypot(_x4 - _x2, _y4 - _y2);
    // With both fingers still, the division below would be 0 / 0. The turn goes on without a
    // report, and the last angle is kept.
    if (m1 == 0 && m2 == 0) {
        _x1 = _x3, _y1 = _y3, _x2 = _x4, _y2 = _y4;
        return true;
    }
    // Share of the movement made by the first finger, from 0 to 1. If the first moved 3 and the
    // second 1, k is 0.75 and the centre lies three quarters of the way towards the second finger.
    const double k = m1 / (m1 + m2);
    const double oldX = _cx, oldY = _cy;
    _cx = _x1 + (_x2 - _x1) * k;
    _cy = _y1 + (_y2 - _y1) * k;
    _offsetX = _cx - oldX;
    _offsetY = _cy - oldY;
    locateInTarget(_cx, _cy, _localLocation);
    // The first measurement has no earlier angle, so it is taken from the stored position around
    // the new centre. The offset is zeroed because there is no earlier centre of this turn to
    // compare with.
    if (_angle1 == 0) {
        _angle1 = angleOf(_x1 - _cx, _y1 - _cy);
        _offsetX = _offsetY = 0;
    }
    const double angle = angleOf(_x3 - _cx, _y3 - _cy);
    _angle2 = angle;
    const double previous = _angle1;
    _angle1 = angle;
    if (_callBack && _callBack->changed) {
        // In radians. On a first measurement with the fingers going from (100,100) to (110,100)
        // and from (100,200) to (90,200), the centre is (100,150), the angle falls from pi to
        // about 2.944, and the report is about 0.197, clockwise.
        _result->rotation = previous - angle;
        _result->localLocation = _localLocation;
        _result->dx = _offsetX;
        _result->dy = _offsetY;
        report(_callBack->changed, _result);
    }
    // Done with or without a callback, so the next step is measured from this sample.
    _x1 = _x3, _y1 = _y3, _x2 = _x4, _y2 = _y4;
    return _hasBegan;
}

} // namespace gesture::gestures
