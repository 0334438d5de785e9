/*
 * Records a start and a difference for each element that has to change, then writes start plus
 * difference times ratio into the start array itself. From 10 to 30, ratio 0.5 writes 20.
 */
#include "tween/plugins/EndArrayPlugin.h"

#include "platform/lang/Array.h"
#include "tween/core/TweenValue.h"

namespace tween::plugins {

bool EndArrayPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (!target.isArray() || !value.isArray()) return false;
    _init(target.asArray(), value.asArray());
    return true;
}

void EndArrayPlugin::_init(const platform::lang::ArrayPtr& start, const platform::lang::ArrayPtr& end) {
    _a = start;
    for (uint32_t i = end->length(); i-- > 0;) {
        Value s = start->get(i);
        Value e = end->get(i);
        // Equal elements and those with no start value get no entry, so setRatio leaves them
        // alone.
        if (!s.looseEquals(e) && !s.isNullish()) {
            double sn = s.toNumber();
            _info.push_back(ArrayTweenInfo{sn, i, e.toNumber() - sn});
        }
    }
}

void EndArrayPlugin::setRatio(double v) {
    for (size_t k = _info.size(); k-- > 0;) {
        const auto& info = _info[k];
        // Computed from the stored start, not the current element, so ratios may come in any order
        // without drift.
        double x = info.c * v + info.s;
        _a->set(info.i, _round ? Value(static_cast<int32_t>(core::TweenValue::roundAway(x))) : Value(x));
    }
}

void EndArrayPlugin::_roundProps(const NameSet& lookup, bool value) {
    if (lookup.has("endArray")) _round = value;
}

} // namespace tween::plugins
