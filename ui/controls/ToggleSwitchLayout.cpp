/*
 * Works out the size of the switch and places its parts around the thumb. autoSizeIfNeeded
 * measures the tracks and fills in missing dimensions; layoutChildren then sets heights and clip
 * sizes and passes on to layoutTracks, which derives everything horizontal from the thumb's x. The
 * thumb's x is read here but never set, so it must be right beforehand.
 */
#include "ui/controls/ToggleSwitch.h"
#include "ui/core/ITextRenderer.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

// Returns false when both dimensions are explicit, otherwise what setSizeInternal reports. The
// tracks are measured even in the first case.
bool ToggleSwitch::autoSizeIfNeeded() {
    // The natural sizes are taken once: later layouts stretch the tracks.
    if (std::isnan(onTrackSkinOriginalWidth) || std::isnan(onTrackSkinOriginalHeight)) {
        onTrack->validate();
        onTrackSkinOriginalWidth = onTrack->width();
        onTrackSkinOriginalHeight = onTrack->height();
    }
    if (offTrack && (std::isnan(offTrackSkinOriginalWidth) || std::isnan(offTrackSkinOriginalHeight))) {
        offTrack->validate();
        offTrackSkinOriginalWidth = offTrack->width();
        offTrackSkinOriginalHeight = offTrack->height();
    }
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    thumb->validate();
    // With two tracks the narrower one counts, plus half a thumb: tracks of 80 and 90 with a thumb
    // of 40 give 80 + 20 = 100.
    double newWidth = explicitWidth;
    if (needsWidth)
        newWidth = offTrack
                       ? std::min(onTrackSkinOriginalWidth, offTrackSkinOriginalWidth) + thumb->width() / 2
                       : onTrackSkinOriginalWidth;
    double newHeight = explicitHeight;
    if (needsHeight)
        newHeight = offTrack ? std::max(onTrackSkinOriginalHeight, offTrackSkinOriginalHeight)
                             : onTrackSkinOriginalHeight;
    return setSizeInternal(newWidth, newHeight, false);
}

void ToggleSwitch::layoutChildren() {
    thumb->validate();
    thumb->setY((actualHeight - thumb->height()) / 2);
    const double window = std::max(0.0, actualWidth - thumb->width() - _paddingLeft - _paddingRight);
    const double onHeight = mOnLabelControl ? mOnLabelControl->height() : 0;
    const double offHeight = mOffLabelControl ? mOffLabelControl->height() : 0;
    const double labelHeight = std::max(onHeight, offHeight);
    double alignHeight = labelHeight;
    // Both labels use the larger baseline and so get the same y. At height 40 with a baseline of
    // 16, y is (40 - 16) / 2 = 12.
    if (_labelAlign != LABEL_ALIGN_MIDDLE)
        alignHeight = std::max(onTextRenderer ? onTextRenderer->baseline() : 0,
                               offTextRenderer ? offTextRenderer->baseline() : 0);
    if (mOnLabelControl) {
        mOnClip.width = window;
        mOnClip.height = labelHeight;
        mOnLabelControl->setClipRect(&mOnClip);
        mOnLabelControl->setY((actualHeight - alignHeight) / 2);
    }
    if (mOffLabelControl) {
        mOffClip.width = window;
        mOffClip.height = labelHeight;
        mOffLabelControl->setClipRect(&mOffClip);
        mOffLabelControl->setY((actualHeight - alignHeight) / 2);
    }
    layoutTracks();
}

void ToggleSwitch::layoutTracks() {
    const double window = std::max(0.0, actualWidth - thumb->width() - _paddingLeft - _paddingRight);
    const double offset = thumb->x() - _paddingLeft;
    if (mOnLabelControl) {
        // The clip is in the label's own coordinates, so label x plus clip x stays at the left
        // padding while the text slides. With a window of 60, padding 5 and a label of 40, a thumb
        // at 65 gives clip x -10 and label x 15, which is centred; a thumb at 5 gives 50 and -45,
        // which hides the text.
        mOnClip.x = window - offset - (window - mOnLabelControl->width()) / 2;
        mOnLabelControl->setClipRect(&mOnClip);
        mOnLabelControl->setX(_paddingLeft - mOnClip.x);
    }
    if (mOffLabelControl) {
        // Mirrors the on label: its window stays against the right padding, and the text is
        // centred when the thumb is at the left end.
        mOffClip.x = -offset - (window - mOffLabelControl->width()) / 2;
        mOffLabelControl->setClipRect(&mOffClip);
        mOffLabelControl->setX(actualWidth - _paddingRight - window - mOffClip.x);
    }
    if (_trackLayoutMode == TRACK_LAYOUT_MODE_ON_OFF)
        layoutTrackWithOnOff();
    else
        layoutTrackWithSingle();
}

void ToggleSwitch::layoutTrackWithOnOff() {
    onTrack->setX(0);
    onTrack->setY(0);
    onTrack->setWidth(thumb->x() + thumb->width() / 2);
    onTrack->setHeight(actualHeight);
    if (offTrack) {
        // Starts where the on track ends, under the middle of the thumb, so the two always meet.
        offTrack->setX(onTrack->width());
        offTrack->setY(0);
        offTrack->setWidth(actualWidth - offTrack->x());
        offTrack->setHeight(actualHeight);
    }
    onTrack->validate();
    if (offTrack) offTrack->validate();
}

void ToggleSwitch::layoutTrackWithSingle() {
    onTrack->setX(0);
    onTrack->setY(0);
    onTrack->setWidth(actualWidth);
    onTrack->setHeight(actualHeight);
    onTrack->validate();
}

} // namespace ui::controls
