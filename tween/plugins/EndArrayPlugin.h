#pragma once

#include "platform/lang/Forward.h"
#include "tween/plugins/TweenPlugin.h"

#include <vector>

namespace tween::plugins {

// "endArray": tweens the numeric elements of an array, in place, towards the
// elements of an end array.
class EndArrayPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    EndArrayPlugin() : TweenPlugin("endArray") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void _init(const platform::lang::ArrayPtr& start, const platform::lang::ArrayPtr& end);
    void setRatio(double v) override;
    void _roundProps(const NameSet& lookup, bool value = true) override;

    struct ArrayTweenInfo {
        double s;
        uint32_t i;
        double c;
    };

    platform::lang::ArrayPtr _a;
    // The changing indices, highest first.
    std::vector<ArrayTweenInfo> _info;
    bool _round = false;
};

} // namespace tween::plugins
