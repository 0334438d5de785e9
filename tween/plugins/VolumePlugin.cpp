/*
 * Tweens the volume of a sound transform it holds on to. Targets with a volume property of their
 * own are declined, as are those without a sound transform.
 */
#include "tween/plugins/VolumePlugin.h"

#include <cmath>

namespace tween::plugins {

bool VolumePlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (value.isNullish() || std::isnan(value.toNumber()) || target.has("volume") ||
        !target.has("soundTransform"))
        return false;
    _target = target;
    mSoundTransform = core::PropertyRef(target, "soundTransform");
    _st = mSoundTransform.get();
    _addTween(_st, "volume", _st.get("volume").toNumber(), value, "volume", false);
    return true;
}

void VolumePlugin::setRatio(double v) {
    // The base call changes _st, so it must precede the assignment.
    TweenPlugin::setRatio(v);
    mSoundTransform.set(_st);
}

} // namespace tween::plugins
