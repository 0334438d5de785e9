/*
 * Hands the base class a new glow filter, the glow's class and the list of property names, and
 * leaves the rest of the setup to it. The new filter starts with zero alpha and blur, while
 * strength, quality and the two flags are read from the settings up front.
 */
#include "tween/plugins/GlowFilterPlugin.h"

#include "platform/filters/GlowFilter.h"
#include "tween/plugins/FilterSettings.h"

namespace tween::plugins {

using platform::filters::GlowFilter;

const std::vector<std::string> GlowFilterPlugin::_propNames = {"color",    "alpha",   "blurX", "blurY",
                                                               "strength", "quality", "inner", "knockout"};

bool GlowFilterPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    auto filter = std::make_shared<GlowFilter>(
        0xFFFFFF, 0, 0, 0, FilterSettings::strength(value), FilterSettings::quality(value),
        FilterSettings::flag(value, "inner"), FilterSettings::flag(value, "knockout"));
    return _initFilter(target, value, tween, GlowFilter::staticClassInfo(), filter, _propNames);
}

} // namespace tween::plugins
