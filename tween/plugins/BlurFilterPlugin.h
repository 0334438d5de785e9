#pragma once

#include "tween/plugins/FilterPlugin.h"

namespace tween::plugins {

// "blurFilter": tweens the last blur of the target's filter list.
class BlurFilterPlugin : public FilterPlugin {
  public:
    static constexpr int API = 2;
    static const std::vector<std::string> _propNames;

    BlurFilterPlugin() : FilterPlugin("blurFilter") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
