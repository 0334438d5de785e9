#pragma once

#include "tween/core/PropertyRef.h"
#include "tween/plugins/TweenPlugin.h"

#include <vector>

namespace tween::plugins {

// "hexColors": blends 0xRRGGBB colours channel by channel. Channels are neither
// rounded nor clamped, so an overshooting ease spills into neighbouring bits.
class HexColorsPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    HexColorsPlugin() : TweenPlugin("hexColors") { _overwriteProps.clear(); }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void _initColor(const Value& target, const std::string& p, uint32_t end);
    void setRatio(double v) override;
    bool _kill(const NameSet& lookup) override;

    // One colour being blended: starts and changes per channel. The red start
    // keeps any bits above the red byte (an alpha byte), sign included.
    struct ColorProp {
        int32_t rs;
        bool f;
        int32_t gs;
        std::string p;
        int32_t rc;
        Value t;
        int32_t bc;
        int32_t gc;
        int32_t bs;
        core::PropertyRef ref;
    };
    std::vector<ColorProp> _colors;
};

} // namespace tween::plugins
