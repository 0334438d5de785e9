/*
 * Checks that the playhead stays inside the clip's frames, that labels are ordered by frame and
 * not by when they were added, and that the same members work when reached by name through Value.
 */
#include "platform/display/MovieClip.h"
#include "platform/display/FrameLabel.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"

#include <gtest/gtest.h>

namespace {

using platform::display::MovieClip;
using platform::lang::Value;

TEST(MovieClip, FramesAndLabels) {
    auto clip = std::make_shared<MovieClip>(20);
    clip->addFrameLabel("end", 18);
    clip->addFrameLabel("start", 2);
    clip->addFrameLabel("end", 15);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Frame 99 lies past the 20 frames, so the playhead stops on the last one.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 20);
    clip->gotoAndStop("end");
    EXPECT_EQ(clip->currentFrame(), 15); // the first of two labels of one name
    EXPECT_THROW(clip->gotoAndStop("nowhere"), platform::lang::ArgumentError);

    Value v(clip);
    Value labels = v.get("currentLabels");
    ASSERT_EQ(labels.asArray()->length(), 3u);
    EXPECT_EQ(labels.asArray()->get(0).get("name").toString(), "start");
    EXPECT_EQ(labels.asArray()->get(2).get("frame").toNumber(), 18);
    Value frame("7");
    // No label is called 7, so the text is taken as a frame number.
    clip->callMethod("gotoAndStop", std::span<const Value>(&frame, 1));
    EXPECT_EQ(v.get("currentFrame").toNumber(), 7);
}

} // namespace
