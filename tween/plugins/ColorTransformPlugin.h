#pragma once

#include "tween/plugins/TintPlugin.h"

namespace tween::plugins {

// "colorTransform": tweens a classic display object's colour transform (or a
// colour transform itself) towards one described by a colour with an amount,
// an exposure, a brightness or any of the eight fields.
class ColorTransformPlugin : public TintPlugin {
  public:
    static constexpr int API = 2;
    ColorTransformPlugin() { _propName = "colorTransform"; }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
