#pragma once

#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "shortRotation": turns angle properties the shorter way round, in degrees or
// (with useRadians) radians.
class ShortRotationPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    ShortRotationPlugin() : TweenPlugin("shortRotation") { _overwriteProps.pop_back(); }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void _initRotation(const Value& target, const std::string& p, double start, double end,
                       bool useRadians = false);
};

} // namespace tween::plugins
