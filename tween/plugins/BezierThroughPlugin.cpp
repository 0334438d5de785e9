/*
 * Declines a value that is not an array, and otherwise runs the inherited setup with its through
 * flag on.
 */
#include "tween/plugins/BezierThroughPlugin.h"

#include "platform/lang/Array.h"

namespace tween::plugins {

bool BezierThroughPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    if (!value.isArray()) return false;
    _init(target, tween, value.asArray(), true);
    return true;
}

} // namespace tween::plugins
