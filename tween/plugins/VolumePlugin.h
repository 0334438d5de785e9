#pragma once

#include "tween/core/PropertyRef.h"
#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "volume": fades the volume of the target's sound transform, which the target
// hands out as a copy and applies when it is assigned back.
class VolumePlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    VolumePlugin() : TweenPlugin("volume") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void setRatio(double v) override;

    Value _target;
    Value _st;

  private:
    core::PropertyRef mSoundTransform;
};

} // namespace tween::plugins
