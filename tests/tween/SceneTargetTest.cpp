/*
 * Tweens scene objects by property name and reads the results back through their own getters. A
 * box is made, given to FullTween as a Value, and moved by the fixture's frame, whose milliseconds
 * stand against durations in seconds. The linear ease is passed where a test expects exact values
 * part-way.
 */
#include "tween/TweenFixture.h"

#include "scene/SceneTestObjects.h"
#include "tween/FullTween.h"

#include <numbers>

namespace tween::test {
namespace {

// Scene-graph display objects are tweened by name through their class tables.
class SceneTargetTest : public TweenFixture {
  protected:
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
};

TEST_F(SceneTargetTest, PositionAlphaRotationScaleAndSizeMoveInBetween) {
    auto box = scene_test::Box::make(100, 50);
    FullTween::to(Value(box), 1,
                  obj({{"x", 200},
                       {"y", 100},
                       {"alpha", 0},
                       {"rotation", std::numbers::pi / 2},
                       {"scaleY", 3},
                       {"ease", linear()}}));
    frame(500);
    EXPECT_NEAR(box->x(), 100, 1e-9);
    EXPECT_NEAR(box->y(), 50, 1e-9);
    EXPECT_NEAR(box->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(box->rotation(), std::numbers::pi / 4, 1e-9);
    // The scale starts at 1, so half-way to 3 it is 2.
    EXPECT_NEAR(box->scaleY(), 2, 1e-9);
    frame(500);
    // The last frame must land exactly on the end values, so no tolerance is given.
    EXPECT_EQ(box->x(), 200);
    EXPECT_EQ(box->alpha(), 0);

    auto sized = scene_test::Box::make(100, 50);
    FullTween::to(Value(sized), 1, obj({{"width", 300}, {"height", 100}, {"ease", linear()}}));
    frame(500);
    // Half-way from 100 to 300, and for the height from 50 to 100.
    EXPECT_NEAR(sized->width(), 200, 1e-9);
    EXPECT_NEAR(sized->height(), 75, 1e-9);
}

TEST_F(SceneTargetTest, AutoAlphaFadesAndHidesASceneObject) {
    auto box = scene_test::Box::make();
    FullTween::to(Value(box), 0.5, obj({{"autoAlpha", 0}}));
    frame(250);
    // The box stays visible while it fades and is hidden when alpha arrives at 0. On the way back
    // it shows again from the early frames, not just at the end.
    EXPECT_TRUE(box->visible());
    frame(250);
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_FALSE(box->visible());
    FullTween::to(Value(box), 0.5, obj({{"autoAlpha", 1}}));
    frame(100);
    EXPECT_TRUE(box->visible());
}

TEST_F(SceneTargetTest, ShortRotationInRadians) {
    auto box = scene_test::Box::make();
    box->setRotation(3);
    // The direct way from 3 to -3 would pass 0 half-way; the short one is a turn of about 0.283,
    // so the rotation is then near 3.142.
    auto t = FullTween::to(
        Value(box), 1,
        obj({{"shortRotation", Value(obj({{"rotation", -3}, {"useRadians", true}}))}, {"ease", linear()}}));
    frame(500);
    // From 3 to -3 the short way crosses pi: half of the 2pi - 6 turn.
    EXPECT_NEAR(box->rotation(), 3 + (2 * std::numbers::pi - 6) / 2, 1e-9);
    EXPECT_FALSE(t->_gc);
}

TEST_F(SceneTargetTest, IsTweeningAndKillTweensOfAFallingNeedle) {
    auto needle = scene_test::Box::make();
    FullTween::to(Value(needle), 0.5, obj({{"rotation", 1}}));
    frame(100);
    EXPECT_TRUE(FullTween::isTweening(Value(needle)));
    // The kill works at once, without a frame. Just 0.1 of the 0.5 s had passed, so a live tween
    // would still move the needle in the next frame.
    FullTween::killTweensOf(Value(needle));
    EXPECT_FALSE(FullTween::isTweening(Value(needle)));
    double r = needle->rotation();
    frame(100);
    EXPECT_EQ(needle->rotation(), r);
}

} // namespace
} // namespace tween::test
