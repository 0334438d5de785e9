/*
 * Supplies the bevel's property names and a default filter, and leaves the tweening to
 * FilterPlugin.
 */
#include "tween/plugins/BevelFilterPlugin.h"

#include "platform/filters/BevelFilter.h"
#include "tween/plugins/FilterSettings.h"

namespace tween::plugins {

using platform::filters::BevelFilter;

const std::vector<std::string> BevelFilterPlugin::_propNames = {
    "distance",    "angle", "highlightColor", "highlightAlpha", "shadowColor",
    "shadowAlpha", "blurX", "blurY",          "strength",       "quality"};

bool BevelFilterPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    // Arguments run in the same order as _propNames. Distance and strength are 0, so the filter
    // shows nothing as built; quality is taken from the tween's value.
    auto filter =
        std::make_shared<BevelFilter>(0, 0, 0xFFFFFF, 0.5, 0, 0.5, 2, 2, 0, FilterSettings::quality(value));
    return _initFilter(target, value, tween, BevelFilter::staticClassInfo(), filter, _propNames);
}

} // namespace tween::plugins
