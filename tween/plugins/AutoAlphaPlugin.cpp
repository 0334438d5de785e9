/*
 * Tweens alpha through the base plugin and derives visible from the result, until a kill that
 * names visible sets _ignoreVisible.
 */
#include "tween/plugins/AutoAlphaPlugin.h"

namespace tween::plugins {

bool AutoAlphaPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (value.isNullish()) return false;
    _target = target;
    mAlpha = core::PropertyRef(target, "alpha");
    mVisible = core::PropertyRef(target, "visible");
    _addTween(target, "alpha", mAlpha.get().toNumber(), value, "alpha", false);
    return true;
}

void AutoAlphaPlugin::setRatio(double v) {
    TweenPlugin::setRatio(v);
    // Must follow the base call: alpha is read back from the target to decide visibility for this
    // step.
    if (!_ignoreVisible) mVisible.set(Value(!mAlpha.get().looseEquals(Value(0))));
}

bool AutoAlphaPlugin::_kill(const NameSet& lookup) {
    _ignoreVisible = lookup.has("visible");
    return TweenPlugin::_kill(lookup);
}

} // namespace tween::plugins
