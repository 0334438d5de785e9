#pragma once

#include "tween/plugins/FilterPlugin.h"

namespace tween::plugins {

// "bevelFilter": tweens the last bevel of the target's filter list.
class BevelFilterPlugin : public FilterPlugin {
  public:
    static constexpr int API = 2;
    static const std::vector<std::string> _propNames;

    BevelFilterPlugin() : FilterPlugin("bevelFilter") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
