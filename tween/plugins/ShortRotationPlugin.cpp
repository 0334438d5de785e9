/*
 * Turns the angles in a settings object into plain property tweens whose ends are shifted by whole
 * turns, so the base class's setRatio does all the rendering. A bare number is declined, since the
 * angles are read by property name.
 */
#include "tween/plugins/ShortRotationPlugin.h"

#include "platform/lang/Object.h"
#include "tween/core/PropertyRef.h"
#include "tween/core/TweenValue.h"

#include <cmath>
#include <numbers>

namespace tween::plugins {

using core::TweenValue;

// A null value (no angles at all) is declined rather than read.
bool ShortRotationPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (TweenValue::isNumber(value) || value.isNullish()) return false;
    bool useRadians = value.get("useRadians").looseEquals(Value(true));
    NameSet keys = NameSet::keysOf(value);
    for (auto& p : keys.names()) {
        if (p == "useRadians") continue;
        double start = core::PropertyRef::readStart(target, p).toNumber();
        Value endValue = value.get(p);
        // A number is an absolute angle; another kind of value is read as an amount to add to the
        // start.
        double end = TweenValue::isNumber(endValue) ? endValue.asNumber()
                                                    : start + TweenValue::relativeAmount(endValue);
        _initRotation(target, p, start, end, useRadians);
    }
    return true;
}

void ShortRotationPlugin::_initRotation(const Value& target, const std::string& p, double start, double end,
                                        bool useRadians) {
    double cap = useRadians ? std::numbers::pi * 2 : 360;
    double dif = std::fmod(end - start, cap);
    // A remainder of half a turn or more is altered by the second fmod and so moves by a full
    // turn. From 10 to 350 degrees, 340 becomes -20 and the tween ends at -10; a change of 170
    // stays, and exactly 180 becomes -180.
    if (dif != std::fmod(dif, cap / 2)) dif = dif < 0 ? dif + cap : dif - cap;
    _addTween(target, p, start, Value(start + dif), p, false);
    _overwriteProps.push_back(p);
}

} // namespace tween::plugins
