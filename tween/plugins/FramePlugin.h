#pragma once

#include "platform/display/Forward.h"
#include "tween/plugins/TweenPlugin.h"

namespace tween::plugins {

// "frame": steps a classic movie clip to a frame number, holding it (stopped)
// on the tweened frame while the tween runs.
class FramePlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    FramePlugin() : TweenPlugin("frame,frameLabel,frameForward,frameBackward") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void setRatio(double v) override;

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();

    platform::display::MovieClipPtr _target;
    // The tweened frame number: the plugin tweens this field of its own, rounded.
    int frame = 0;

  protected:
    // Adds the rounded tween of `frame` from the clip's frame to `end`.
    void tweenFrame(const Value& end);
};

} // namespace tween::plugins
