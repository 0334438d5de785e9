/*
 * Supplies a blur of zero size, with the quality taken from the settings, as the filter to add
 * when the target's list has none to use; _initFilter does the choosing and records the tweens.
 */
#include "tween/plugins/BlurFilterPlugin.h"

#include "platform/filters/BlurFilter.h"
#include "tween/plugins/FilterSettings.h"

namespace tween::plugins {

using platform::filters::BlurFilter;

const std::vector<std::string> BlurFilterPlugin::_propNames = {"blurX", "blurY", "quality"};

bool BlurFilterPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    auto filter = std::make_shared<BlurFilter>(0, 0, FilterSettings::quality(value));
    return _initFilter(target, value, tween, BlurFilter::staticClassInfo(), filter, _propNames);
}

} // namespace tween::plugins
