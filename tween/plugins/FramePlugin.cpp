/*
 * Tweens a number held by the plugin itself, then moves the clip when that number differs from its
 * current frame. _onInitTween copies the clip's frame into the field, and tweenFrame adds a
 * property tween that writes the field by name, through the "frame" entry that registerClass puts
 * in the class table. setRatio uses the clip without a check, so it needs an init that returned
 * true.
 */
#include "tween/plugins/FramePlugin.h"

#include "platform/display/MovieClip.h"
#include "platform/lang/ClassInfo.h"

#include <cmath>

namespace tween::plugins {

platform::lang::ClassInfo& FramePlugin::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.plugins::FramePlugin", &TweenPlugin::staticClassInfo());
    return info;
}

void FramePlugin::registerClass() {
    auto& info = staticClassInfo();
    info.addProperty(
        "frame",
        [](const platform::lang::NativeObject& o) { return Value(static_cast<const FramePlugin&>(o).frame); },
        [](platform::lang::NativeObject& o, const Value& v) {
            static_cast<FramePlugin&>(o).frame = v.toInt32();
        });
}

const platform::lang::ClassInfo& FramePlugin::classInfo() const {
    return staticClassInfo();
}

void FramePlugin::tweenFrame(const Value& end) {
    // NOTE: not owning. The property tween that holds this lives in this
    // plugin's own list, so an owning handle would keep the plugin alive for ever.
    Value self(std::shared_ptr<platform::lang::NativeObject>(std::shared_ptr<void>(), this));
    _addTween(self, "frame", frame, end, "frame", true);
}

bool FramePlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    auto clip = target.asNative<platform::display::MovieClip>();
    if (!clip || std::isnan(value.toNumber())) return false;
    _target = clip;
    frame = clip->currentFrame();
    tweenFrame(value);
    return true;
}

void FramePlugin::setRatio(double v) {
    TweenPlugin::setRatio(v);
    // The base call has to come first, because it writes the frame compared here. Equal frames
    // skip gotoAndStop.
    if (frame != _target->currentFrame()) _target->gotoAndStop(frame);
}

} // namespace tween::plugins
