/*
 * Keeps a clip's current frame and its labels, and offers them to callers that look members up by
 * name. Frame numbers coming in pass through clampFrame, so the current frame and the label frames
 * stay within 1 to mTotalFrames. addFrameLabel keeps the list sorted by frame, which makes the
 * search by label find the earliest match.
 */
#include "platform/display/MovieClip.h"

#include "platform/display/FrameLabel.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

using lang::NativeObject;
using lang::Value;

// At least one frame, since std::clamp in clampFrame is undefined when its upper bound is below 1.
MovieClip::MovieClip(int totalFrames) : mTotalFrames(std::max(1, totalFrames)) {}

lang::ClassInfo& MovieClip::staticClassInfo() {
    static lang::ClassInfo info("platform.display::MovieClip", &Sprite::staticClassInfo());
    return info;
}

void MovieClip::registerClass() {
    auto& info = staticClassInfo();
    using M = MovieClip;
    info.property<M>("currentFrame", &M::currentFrame).property<M>("totalFrames", &M::totalFrames);
    info.addProperty("currentLabels", [](const NativeObject& o) {
        std::vector<Value> items;
        for (auto& label : static_cast<const M&>(o).currentLabels())
            items.emplace_back(label);
        return Value(lang::Array::make(std::move(items)));
    });
    // A number (or a text that reads as one) is a frame; any other text is a label.
    info.addMethod("gotoAndStop", [](NativeObject& o, std::span<const Value> args) {
        Value frame = args.empty() ? Value() : args[0];
        auto& clip = static_cast<M&>(o);
        // NaN marks a text that isn't a number, so a label spelled like "12" can't be reached from
        // here.
        if (frame.isString() && std::isnan(frame.toNumber()))
            clip.gotoAndStop(std::string_view(frame.asString()));
        else
            clip.gotoAndStop(frame.toInt32());
        return Value();
    });
    info.addMethod("stop", [](NativeObject& o, std::span<const Value>) {
        static_cast<M&>(o).stop();
        return Value();
    });
}

int MovieClip::clampFrame(int frame) const {
    return std::clamp(frame, 1, mTotalFrames);
}

void MovieClip::addFrameLabel(std::string name, int frame) {
    auto label = std::make_shared<FrameLabel>(std::move(name), clampFrame(frame));
    // upper_bound lands after labels on the same frame, so these keep the order they were added
    // in: with labels at 1, 5 and 9, a new one at 5 goes in third.
    auto at = std::upper_bound(mLabels.begin(), mLabels.end(), label->frame(),
                               [](int f, const FrameLabelPtr& l) { return f < l->frame(); });
    mLabels.insert(at, std::move(label));
}

void MovieClip::gotoAndStop(int frame) {
    mCurrentFrame = clampFrame(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
    for (auto& l : mLabels) {
        if (l->name() == label) {
            mCurrentFrame = l->frame();
            return;
        }
    }
    // The current frame is unchanged when no label matches.
    throw lang::ArgumentError("Frame label " + std::string(label) + " not found.");
}

} // namespace platform::display
