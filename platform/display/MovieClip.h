#pragma once

#include "platform/display/Forward.h"
#include "platform/display/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

// A sprite with a timeline of frames, numbered from 1, some of them labelled.
// Clips are built in code here (frame count and labels); they stand on their
// current frame until told to go elsewhere.
//
// FIXME: playing (one frame a frame) comes with timeline content.
class MovieClip : public Sprite {
  public:
    explicit MovieClip(int totalFrames = 1);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int currentFrame() const { return mCurrentFrame; }
    int totalFrames() const { return mTotalFrames; }
    // The labels in timeline order.
    const std::vector<FrameLabelPtr>& currentLabels() const { return mLabels; }
    // Labels `frame` (kept within the timeline) with `name`.
    void addFrameLabel(std::string name, int frame);

    // Goes to a frame number, kept within 1..totalFrames, and stops there.
    void gotoAndStop(int frame);
    // Goes to the first frame labelled `label`; throws ArgumentError for an unknown label.
    void gotoAndStop(std::string_view label);
    void stop() {}

  private:
    int clampFrame(int frame) const;

    int mTotalFrames;
    int mCurrentFrame = 1;
    std::vector<FrameLabelPtr> mLabels;
};

} // namespace platform::display
