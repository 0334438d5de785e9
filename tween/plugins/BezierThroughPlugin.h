#pragma once

#include "tween/plugins/BezierPlugin.h"

namespace tween::plugins {

// "bezierThrough": the Bezier plugin with curves that pass through every given
// value; the plugin computes the control points itself.
class BezierThroughPlugin : public BezierPlugin {
  public:
    static constexpr int API = 2;
    BezierThroughPlugin() { _propName = "bezierThrough"; }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
