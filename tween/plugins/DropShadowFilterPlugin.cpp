/*
 * Supplies a shadow with zero alpha, distance and blur, so that adding it to the list shows
 * nothing until the tweens move it. Quality and the three flags come straight from the settings,
 * because _initFilter sets these at once instead of tweening them.
 */
#include "tween/plugins/DropShadowFilterPlugin.h"

#include "platform/filters/DropShadowFilter.h"
#include "tween/plugins/FilterSettings.h"

namespace tween::plugins {

using platform::filters::DropShadowFilter;

const std::vector<std::string> DropShadowFilterPlugin::_propNames = {
    "distance", "angle",   "color", "alpha",    "blurX",     "blurY",
    "strength", "quality", "inner", "knockout", "hideObject"};

bool DropShadowFilterPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    auto filter = std::make_shared<DropShadowFilter>(
        0, 45, 0, 0, 0, 0, 1, FilterSettings::quality(value), FilterSettings::flag(value, "inner"),
        FilterSettings::flag(value, "knockout"), FilterSettings::flag(value, "hideObject"));
    return _initFilter(target, value, tween, DropShadowFilter::staticClassInfo(), filter, _propNames);
}

} // namespace tween::plugins
