/*
 * Recognises a press held in place, with the timer rather than the touch pass giving the positive
 * answer. A press records its position and starts the timer; moving too far or lifting the finger
 * stops it. If the timer fires first, its handler asks whether the target is free and then reports
 * recognition to the manager. checkGesture therefore only steers the timer, and its result stays
 * false.
 */
#include "gesture/gestures/HoldGestureRecognizer.h"

#include "gesture/GestureManager.h"
#include "gesture/core/PropGesture.h"
#include "gesture/utils/GestureConfigKey.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"
#include "platform/utils/Timer.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

namespace gesture::gestures {

using platform::lang::Value;
using scene::events::TouchPhase;

HoldGestureRecognizer::HoldGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::HOLD, priority, requireGestureRecognizerToFail, false, 1) {}

// The timer calls back into this object, so it is stopped before the object goes away.
HoldGestureRecognizer::~HoldGestureRecognizer() {
    stopTimers();
}

platform::lang::ClassInfo& HoldGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::HoldGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void HoldGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<HoldGestureRecognizer>(); });
}

bool HoldGestureRecognizer::_onInitGesture(const data::GesturePtr& callback,
                                           const platform::lang::ObjectPtr& config, GestureManager* g) {
    // The threshold is read only here and used when the timer is created, so the config has to
    // arrive before the first press. A missing or null setting keeps the default of 1000.
    if (config)
        if (Value v = config->get(utils::GestureConfigKey::TIME_THRESHOLD); !v.isNullish())
            _timeThreshold = v.toNumber();
    return GestureRecognizerPlugin::_onInitGesture(callback, config, g);
}

void HoldGestureRecognizer::stopTimers() {
    // No timer exists until the first press, so this may be called on a recogniser that has seen
    // no touch.
    if (_timer) _timer->stop();
}

bool HoldGestureRecognizer::checkGesture(const TouchList& touches) {
    const auto& touch = *touches.front();
    const std::string& phase = touch.phase();
    if (phase == TouchPhase::BEGAN) {
        _validate = false;
        // One timer with one listener serves all presses; later ones only reset and restart it.
        if (!_timer) {
            _timer = std::make_shared<platform::utils::Timer>(_timeThreshold, 1);
            _timer->addEventListener(
                "timer", platform::lang::Function::bind(this, &HoldGestureRecognizer::onHoldGestureValidate));
        }
        _timer->reset();
        _timer->start();
        mp.setTo(touch.globalX(), touch.globalY());
        _failed = false;
    } else if (phase == TouchPhase::MOVED) {
        platform::geom::Point at(touch.globalX(), touch.globalY());
        // The distance is a straight line from the press point, and exactly 10 is still allowed.
        // From (100, 100), a move to (106, 108) is 10 away and the hold goes on; (108, 108) is
        // about 11.3 away and fails it. Moving back does not revive it, as only a new press
        // restarts the timer.
        if (platform::geom::Point::distance(mp, at) > TOLERANCE) {
            _validate = false;
            if (_timer) _timer->stop();
            _failed = true;
        }
    } else if (phase == TouchPhase::ENDED) {
        _validate = false;
        if (_timer) _timer->stop();
    }
    return _validate;
}

void HoldGestureRecognizer::onHoldGestureValidate() {
    // NOTE: the report may end the manager, and this recogniser with it.
    auto self = weak_from_this().lock();
    GestureManager* g = manager();
    // Without a manager there is nobody to report to, and the checks below would dereference null.
    if (!g) return;
    // Another gesture holds the target.
    if (g->_firstG && g->_firstG->r && !g->allowSimultaneous()) return;
    _validate = false;
    g->gestureRecognizerStateChange(_gestureType, true);
}

} // namespace gesture::gestures
