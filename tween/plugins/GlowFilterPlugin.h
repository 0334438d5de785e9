#pragma once

#include "tween/plugins/FilterPlugin.h"

namespace tween::plugins {

// "glowFilter": tweens the last glow of the target's filter list.
class GlowFilterPlugin : public FilterPlugin {
  public:
    static constexpr int API = 2;
    static const std::vector<std::string> _propNames;

    GlowFilterPlugin() : FilterPlugin("glowFilter") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
