#pragma once

#include "tween/plugins/FramePlugin.h"

namespace tween::plugins {

// "frameLabel": steps a classic movie clip to the frame of a label (the last
// label of that name); an unknown label holds the clip where it is.
class FrameLabelPlugin : public FramePlugin {
  public:
    static constexpr int API = 2;
    FrameLabelPlugin() { _propName = "frameLabel"; }

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
};

} // namespace tween::plugins
