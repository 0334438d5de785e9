/*
 * Tests the `frame` and `frameLabel` keys on a movie clip with known labels. Each test stops the
 * clip at a start frame, renders a tween and reads `currentFrame`. Both keys drive the same
 * playhead, so a later tween with one of them has to silence an earlier tween with the other.
 */
#include "tween/plugins/PluginFixture.h"

#include "platform/display/MovieClip.h"
#include "tween/plugins/FrameLabelPlugin.h"

namespace tween::test {
namespace {

using platform::display::MovieClip;

class FramePluginsTest : public PluginFixture {
  protected:
    // Builds a stopped clip of 30 frames. The label "open" is added at two frames, which lets a
    // test tell which of them wins.
    static std::shared_ptr<MovieClip> clip(int at = 1) {
        auto c = std::make_shared<MovieClip>(30);
        c->addFrameLabel("open", 10);
        c->addFrameLabel("shut", 20);
        c->addFrameLabel("open", 25);
        c->gotoAndStop(at);
        return c;
    }
};

TEST_F(FramePluginsTest, FrameStepsTheClipRoundedAndRelativeText) {
    auto c = clip(2);
    auto t = FullTween::to(Value(c), 1, obj({{"frame", 12}, {"ease", linear()}}));
    // A quarter of the way from 2 to 12 is 4.5, which is no valid frame number until it is
    // rounded.
    t->render(0.25);
    EXPECT_EQ(c->currentFrame(), 5); // 4.5 rounds away from zero
    t->render(1);
    EXPECT_EQ(c->currentFrame(), 12);

    auto plain = clip(3);
    FullTween::to(Value(plain), 0, obj({{"frame", "5"}}));
    EXPECT_EQ(plain->currentFrame(), 8); // a plain number text moves on from the current frame

    auto relative = clip(3);
    auto declined = FullTween::to(Value(relative), 0, obj({{"frame", "+=5"}}));
    EXPECT_FALSE(hasPlugin(declined));
    EXPECT_EQ(relative->currentFrame(), 3);
}

TEST_F(FramePluginsTest, FrameLabelGoesToTheLastLabelOfThatName) {
    auto c = clip();
    FullTween::to(Value(c), 0, obj({{"frameLabel", "open"}}));
    EXPECT_EQ(c->currentFrame(), 25);

    auto held = clip(4);
    auto t = FullTween::to(Value(held), 1, obj({{"frameLabel", "missing"}}));
    t->render(0.5);
    auto* plugin = pluginOf<plugins::FrameLabelPlugin>(t);
    ASSERT_TRUE(plugin);
    // An unknown label leaves nothing to tween, yet the plugin stays and writes the start frame on
    // each render.
    EXPECT_EQ(plugin->_firstPT, nullptr);
    EXPECT_EQ(held->currentFrame(), 4);
    held->gotoAndStop(9);
    t->render(0.6);
    EXPECT_EQ(held->currentFrame(), 4); // held where the tween found it
}

TEST_F(FramePluginsTest, FrameAndFrameLabelOverwriteEachOther) {
    auto c = clip();
    auto first = FullTween::to(Value(c), 1, obj({{"frame", 30}, {"ease", linear()}}));
    first->render(0.1);
    auto second = FullTween::to(Value(c), 1, obj({{"frameLabel", "shut"}, {"ease", linear()}}));
    second->render(1);
    // An active `first` would move the clip to 1 + 0.9 * 29 = 27.1, so frame 27. The clip must
    // stay at 20, the frame of "shut".
    first->render(0.9);
    EXPECT_EQ(c->currentFrame(), 20);
}

TEST_F(FramePluginsTest, OtherTargetsAreDeclined) {
    auto o = obj({{"frame", 1}, {"frameLabel", 0}});
    // A plain object has no playhead. `frame` is then just a number on it and goes straight to 12,
    // as the duration is 0.
    auto t = FullTween::to(o, 0, obj({{"frame", 12}, {"frameLabel", 3}}));
    EXPECT_FALSE(hasPlugin(t));
    EXPECT_EQ(num(o, "frame"), 12);
}

} // namespace
} // namespace tween::test
