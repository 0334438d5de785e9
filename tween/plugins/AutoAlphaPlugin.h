#pragma once

#include "tween/core/PropertyRef.h"
#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "autoAlpha": fades alpha and keeps visible false exactly while alpha is 0.
class AutoAlphaPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    AutoAlphaPlugin() : TweenPlugin("autoAlpha,alpha,visible") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void setRatio(double v) override;
    bool _kill(const NameSet& lookup) override;

    Value _target;
    bool _ignoreVisible = false;

  private:
    core::PropertyRef mAlpha;
    core::PropertyRef mVisible;
};

} // namespace tween::plugins
