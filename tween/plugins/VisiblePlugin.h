#pragma once

#include "tween/core/PropertyRef.h"
#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "visible": shows the tween's value at its end (at its start for a from-tween)
// and the initial visibility everywhere else.
class VisiblePlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    VisiblePlugin() : TweenPlugin("visible") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void setRatio(double v) override;

    int _progress = 1;
    Value _target;
    bool _initVal = false;
    bool _visible = false;
    // Not owning: the tween owns this plugin.
    std::weak_ptr<BasicTween> _tween;

  private:
    core::PropertyRef mVisible;
};

} // namespace tween::plugins
