/*
 * Decides whether a touch still counts as a tap when it is released. A new touch makes the tap
 * possible and may start a long-press timer; movements then test the finger against either its
 * first contact or the target's bounds, and the release answers with whatever _possible holds. The
 * settings come from the config record before the base class finishes the set-up. The timer has a
 * single handle, clearT, where 0 means that none is pending.
 */
#include "gesture/gestures/TapGestureRecognizer.h"

#include "gesture/GestureManager.h"
#include "gesture/utils/GestureConfigKey.h"
#include "gesture/utils/GestureType.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/utils/Timing.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchPhase.h"

namespace gesture::gestures {

using platform::lang::Value;
using scene::events::TouchPhase;
using utils::GestureConfigKey;

TapGestureRecognizer::TapGestureRecognizer(int priority, bool requireGestureRecognizerToFail)
    : GestureRecognizerPlugin(utils::GestureType::TAP, priority, requireGestureRecognizerToFail, false, 1) {}

// The pending timeout is bound to this object and must not fire after it is gone.
TapGestureRecognizer::~TapGestureRecognizer() {
    stopTimers();
}

platform::lang::ClassInfo& TapGestureRecognizer::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.gestures::TapGestureRecognizer",
                                          &GestureRecognizerPlugin::staticClassInfo());
    return info;
}

void TapGestureRecognizer::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<TapGestureRecognizer>(); });
}

bool TapGestureRecognizer::_onInitGesture(const data::GesturePtr& callback,
                                          const platform::lang::ObjectPtr& config, GestureManager* g) {
    if (config) {
        // A missing or null entry leaves the default of its field in place.
        if (Value v = config->get(GestureConfigKey::MAX_DIST); !v.isNullish()) _max_drag_dist = v.toUint32();
        if (Value v = config->get(GestureConfigKey::POINT_MODE); !v.isNullish()) _pointMode = v.toBoolean();
        if (Value v = config->get(GestureConfigKey::LONG_FAILED); !v.isNullish()) long_failed = v.toUint32();
        if (Value v = config->get(GestureConfigKey::POINT_DISTANCE); !v.isNullish()) {
            // Read after the point mode entry, so a distance wins over it: pointMode false
            // together with pointDistance 20 still ends in point mode.
            _pointMode = true;
            _pointDis = v.toNumber();
        }
    }
    return GestureRecognizerPlugin::_onInitGesture(callback, config, g);
}

void TapGestureRecognizer::stopTimers() {
    platform::utils::clearTimeout(clearT);
    clearT = 0;
}

void TapGestureRecognizer::onLongPress() {
    // NOTE: the `possible` callback may end the manager, and this recogniser with it.
    auto self = weak_from_this().lock();
    // The timeout has fired and its handle is spent. Clearing it before the callback keeps a later
    // stopTimers from using it.
    clearT = 0;
    // The timeout only makes the tap impossible; it is no failure that would
    // release a gesture waiting for the tap.
    _failed = false;
    if (_possible) gesturePossible(false);
}

bool TapGestureRecognizer::checkGesture(const TouchList& touches) {
    const auto& touch = *touches.front();
    const std::string& phase = touch.phase();
    if (phase == TouchPhase::BEGAN) {
        firstP.setTo(touch.globalX(), touch.globalY());
        // A timer left from an earlier touch would otherwise cut the new press short, and its
        // handle would be lost when the new one is stored.
        stopTimers();
        gesturePossible(true);
        _failed = false;
        if (long_failed != 0)
            clearT = platform::utils::setTimeout(
                platform::lang::Function::bind(this, &TapGestureRecognizer::onLongPress), long_failed);
    } else if (phase == TouchPhase::MOVED) {
        if (_pointMode) {
            platform::geom::Point at(touch.globalX(), touch.globalY());
            // Straight-line distance, with the limit itself allowed: from (100,100) to (106,108)
            // is exactly 10 and still passes the default. Beyond it the tap is marked failed, and
            // moving back does not undo that.
            if (platform::geom::Point::distance(firstP, at) > _pointDis) {
                stopTimers();
                _failed = true;
                if (_possible) gesturePossible(false);
            }
        } else {
            GestureManager* g = manager();
            auto target = g ? g->target() : nullptr;
            if (!target) return false;
            platform::geom::Rectangle bounds;
            // The bounds are asked for in stage coordinates, so they can be compared with the
            // touch's global position.
            target->getBounds(target->stage(), bounds);
            const double margin = _max_drag_dist;
            const double x = touch.globalX(), y = touch.globalY();
            // The edge of the margin still counts as inside: bounds from x 200 to 300 with the
            // default margin of 80 accept x from 120 to 380.
            bool outside = x < bounds.x - margin || y < bounds.y - margin ||
                           x > margin + (bounds.x + bounds.width) || y > margin + (bounds.y + bounds.height);
            // Judged afresh on each movement, and unlike point mode it leaves _failed and the
            // timer alone.
            gesturePossible(!outside);
        }
    } else if (phase == TouchPhase::ENDED) {
        stopTimers();
        // The timer is stopped first, so a long press can no longer run out once the finger is up.
        bool answer = _possible;
        _failed = false;
        return answer;
    }
    return false;
}

} // namespace gesture::gestures
