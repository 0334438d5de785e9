#pragma once

#include "platform/display/Forward.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Forward.h"
#include "tween/plugins/TweenPlugin.h"

#include <array>
#include <string_view>

namespace tween::plugins {

// "tint": tints a classic display object towards one 0xRRGGBB colour through its
// colour transform, leaving its alpha alone. The colour-transform plugins share
// its fields, its start and end logic and its render.
class TintPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    static const std::array<std::string_view, 8> _props;

    TintPlugin() : TweenPlugin("tint,colorTransform,removeTint") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    // Adds one property tween of `start` per field that differs from `end`, all
    // killed under the one name "tint".
    void _init(const platform::geom::ColorTransformObjectPtr& start,
               const platform::geom::ColorTransform& end);
    void setRatio(double v) override;

    platform::geom::ColorTransformObjectPtr _ct;
    // The display object whose transform takes `_ct` at every render; null when
    // the target is a colour transform itself.
    platform::display::DisplayObjectPtr _transform;
};

} // namespace tween::plugins
