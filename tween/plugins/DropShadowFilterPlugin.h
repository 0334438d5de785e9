#pragma once

#include "tween/plugins/FilterPlugin.h"

namespace tween::plugins {

// "dropShadowFilter": tweens the last drop shadow of the target's filter list.
class DropShadowFilterPlugin : public FilterPlugin {
  public:
    static constexpr int API = 2;
    static const std::vector<std::string> _propNames;

    DropShadowFilterPlugin() : FilterPlugin("dropShadowFilter") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
