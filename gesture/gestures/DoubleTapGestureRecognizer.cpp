/*
 * Recognises two nearby releases, using _count to remember whether a first one is waiting for its
 * partner. The first release stores its position and starts the timer; the second stops it and is
 * judged by distance alone, since a timeout would already have put _count back to 0. The timer's
 * handler closes the attempt and, if another gesture depends on the outcome, tells the manager of
 * the failure.
 */
#include "gesture/gestures/DoubleTapGestureRecognizer.h"

#include "gesture/GestureManager.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"
#include "platform/utils/Timer.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

#include <cmath>

namespace gesture::gestures {

using scene::events::TouchPhase;

DoubleTapGestureRecognizer::DoubleTapGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::DOUBLE_TAP, priority, requireGestureRecognizerToFail, false,
                              1),
      _t(std::make_shared<platform::utils::Timer>(300, 1)) {
    _t->addEventListener("timer", platform::lang::Function::bind(this, &DoubleTapGestureRecognizer::onCheck));
}

// The listener is bound to this object, so the timer must not be left running after it.
DoubleTapGestureRecognizer::~DoubleTapGestureRecognizer() {
    stopTimers();
}

platform::lang::ClassInfo& DoubleTapGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::DoubleTapGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void DoubleTapGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<DoubleTapGestureRecognizer>(); });
}

void DoubleTapGestureRecognizer::stopTimers() {
    _t->stop();
}

bool DoubleTapGestureRecognizer::checkGesture(const TouchList& touches) {
    const auto& touch = *touches.front();
    const std::string& phase = touch.phase();
    if (phase == TouchPhase::BEGAN) {
        // Only a press that opens a new attempt clears the earlier failure; the press of the
        // second tap leaves the flag alone.
        if (_count == 0) _failed = false;
    } else if (phase == TouchPhase::ENDED) {
        if (_count == 1) {
            // Both axes are tested separately and the limit itself is excluded. After a first
            // release at (100, 100), one at (150, 170) differs by 50 and 70 and passes, while one
            // at (180, 100) differs by 80 and does not.
            bool answer = _validate && std::abs(touch.globalX() - _sx) < _max_dist &&
                          std::abs(touch.globalY() - _sy) < _max_dist;
            // The pair is used up whatever the answer, so a release that landed too far away does
            // not count as the first of a new pair.
            _count = 0;
            _t->stop();
            return answer;
        }
        if (_count == 0) {
            _count = 1;
            _validate = true;
            _t->reset();
            _t->start();
            _sx = touch.globalX();
            _sy = touch.globalY();
        }
    }
    return false;
}

void DoubleTapGestureRecognizer::onCheck() {
    // NOTE: the report may end the manager, and this recogniser with it.
    auto self = weak_from_this().lock();
    // The attempt is closed before the manager is told, so code run by the report already sees the
    // failed state and a zero count.
    _failed = true;
    _count = 0;
    _validate = false;
    if (!_requireGestureRecognizerToFail) return;
    if (GestureManager* g = manager()) g->gestureRecognizerStateChange(_gestureType, false);
}

} // namespace gesture::gestures
