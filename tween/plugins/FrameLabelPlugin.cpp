/*
 * Resolves a label to a frame number at init and hands it to the inherited frame tween, which does
 * the stepping. A null value keeps the current frame as the end.
 */
#include "tween/plugins/FrameLabelPlugin.h"

#include "platform/display/FrameLabel.h"
#include "platform/display/MovieClip.h"

namespace tween::plugins {

bool FrameLabelPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    auto clip = target.asNative<platform::display::MovieClip>();
    if (!clip) return false;
    _target = clip;
    frame = clip->currentFrame();
    int endFrame = frame;
    if (!value.isNullish()) {
        std::string label = value.toString();
        const auto& labels = clip->currentLabels();
        for (size_t i = labels.size(); i-- > 0;) {
            if (labels[i]->name() == label) {
                endFrame = labels[i]->frame();
                break;
            }
        }
    }
    // With no tween added, the inherited setRatio still returns the clip to the start frame if it
    // has moved.
    if (endFrame != frame) tweenFrame(Value(endFrame));
    return true;
}

} // namespace tween::plugins
