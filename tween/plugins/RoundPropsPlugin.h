#pragma once

#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "roundProps": takes the named property tweens of its tween over with rounding
// on, and asks the tween's other plugins to round those names.
class RoundPropsPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    RoundPropsPlugin() : TweenPlugin("roundProps", -1) {
        _overwriteProps.pop_back();
        _notices = bit(PluginEvent::InitAllProps);
    }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    bool _onInitAllProps() override;
    void _add(const Value& target, const std::string& p, double s, double c);

    // Not owning: the tween owns this plugin.
    std::weak_ptr<BasicTween> _tween;
};

} // namespace tween::plugins
