/*
 * Picks one of two stored booleans on each render and writes it directly, without adding a
 * property tween to the base list.
 */
#include "tween/plugins/VisiblePlugin.h"

#include "tween/BasicTween.h"

namespace tween::plugins {

bool VisiblePlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    _target = target;
    _tween = tween.selfTween();
    _progress = tween.vars.get("runBackwards").toBoolean() ? 0 : 1;
    mVisible = core::PropertyRef(target, "visible");
    _initVal = mVisible.get().toBoolean();
    _visible = value.toBoolean();
    return true;
}

void VisiblePlugin::setRatio(double v) {
    auto tween = _tween.lock();
    // The time check keeps a ratio of 1 reached midway, as an ease can give, from counting as the
    // end.
    bool atValue = tween && v == 1 && (tween->_time / tween->_duration == _progress || tween->_duration == 0);
    mVisible.set(Value(atValue ? _visible : _initVal));
}

} // namespace tween::plugins
