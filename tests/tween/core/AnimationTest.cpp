/*
 * Exercises how animations sit on a parent timeline, take their time from it and leave it again.
 * Most cases create a tween, which lands on the shared root timeline, move time on with frame() in
 * milliseconds, and then read the tween's state in seconds. Others build a separate timeline and
 * call render() on it directly with a time in seconds, so no frame is involved. Callbacks write to
 * the fixture's log, which lets a case check the order of events as well as the values.
 */
#include "tween/TweenFixture.h"

namespace tween::test {
namespace {

using core::Animation;
using core::SimpleTimeline;

class AnimationTest : public TweenFixture {};

TEST_F(AnimationTest, FirstAnimationCreatesBothRoots) {
    EXPECT_EQ(Animation::_rootFrame, -1);
    // The clock is set before the first tween because creating that tween builds the roots. It
    // counts milliseconds and start times count seconds, so 2500 becomes 2.5.
    runtime.clock().set(2500);
    auto t = BasicTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    EXPECT_EQ(Animation::_rootFrame, 0);
    EXPECT_DOUBLE_EQ(Animation::_rootTimeline->_startTime, 2.5);
    // The frames root measures time in frames, so it starts at the current frame number, 0, and
    // not at 2.5.
    EXPECT_EQ(Animation::_rootFramesTimeline->_startTime, 0);
    auto roots = Animation::_rootTimeline;
    BasicTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    EXPECT_EQ(Animation::_rootTimeline, roots);
    EXPECT_EQ(t->timeline, roots.get());
}

TEST_F(AnimationTest, ResettingTheRootsFreesTheOldRootThoughATweenOnItStillRuns) {
    auto tween = BasicTween::to(obj({{"x", 0}}), 10, obj({{"x", 1}}));
    // A weak pointer, so that the test itself does not keep the root alive. The tween is still
    // held here, so the root can expire below only if a child does not own its timeline.
    std::weak_ptr<SimpleTimeline> root = Animation::_rootTimeline;
    ASSERT_FALSE(root.expired());
    Animation::_resetRoots();
    EXPECT_TRUE(root.expired());
}

TEST_F(AnimationTest, CreatedBetweenFramesStartsAtTheRootTimeOfTheLastFrame) {
    auto first = BasicTween::to(obj({{"x", 0}}), 10, obj({{"x", 1}}));
    frame(1000);
    advanceClock(300); // no frame yet
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 1, obj({{"x", 100}, {"ease", Value(std::make_shared<easing::Ease>())}}));
    // The start is 1.0 and not 1.3, because the root's time moves on with a frame and not with the
    // clock alone.
    EXPECT_DOUBLE_EQ(t->_startTime, 1.0);
    frame(200);
    // The clock now stands at 1000 + 300 + 200 = 1500 ms. The root is at 1.5 s, the tween is 0.5 s
    // into its one second, and the plain ease is linear, so x is 50.
    EXPECT_NEAR(t->_time, 0.5, 1e-9);
    EXPECT_NEAR(num(o, "x"), 50, 1e-6);
}

TEST_F(AnimationTest, ChildrenRenderInInsertionOrderAndSortedInsertGoesAfterEquals) {
    auto tl = SimpleTimeline::create();
    std::vector<std::shared_ptr<BasicTween>> tweens;
    for (int i = 0; i < 3; ++i) {
        auto o = obj({{"x", 0}});
        auto t = BasicTween::to(o, 1, obj({{"x", 1}, {"onStart", logger("t" + std::to_string(i))}}));
        tweens.push_back(t);
    }
    // With this set, insert() places a child by start time instead of appending it. The starts 2,
    // 1, 2 give t1, t0, t2: the second child at 2 goes behind the one already there.
    tl->_sortChildren = true;
    tl->insert(tweens[0], 2);
    tl->insert(tweens[1], 1);
    tl->insert(tweens[2], 2);
    std::vector<core::Animation*> order;
    for (auto a = tl->_first; a; a = a->_next)
        order.push_back(a.get());
    EXPECT_EQ(order, (std::vector<core::Animation*>{tweens[1].get(), tweens[0].get(), tweens[2].get()}));
    EXPECT_EQ(tl->_last, tweens[2].get());
    // By 3.5 all three have started, so a single render fires three onStart callbacks in list
    // order.
    tl->render(3.5);
    EXPECT_EQ(log(), (std::vector<std::string>{"t1", "t0", "t2"}));
}

TEST_F(AnimationTest, RemoveOfAForeignChildChangesNothing) {
    auto tl = SimpleTimeline::create();
    auto t = BasicTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    // The tween belongs to the root, so this timeline must leave its links and its _gc flag alone.
    // Unlinking it here would damage the root's list.
    tl->_remove(*t);
    EXPECT_EQ(t->timeline, Animation::_rootTimeline.get());
    EXPECT_FALSE(t->_gc);
}

TEST_F(AnimationTest, ReversedChildRunsFromItsEnd) {
    auto tl = SimpleTimeline::create();
    auto t = BasicTween::to(obj({{"x", 0}}), 2, obj({{"x", 1}}));
    tl->insert(t, 10);
    // The fields are written directly, which leaves the start time at 10. At double speed the 2 s
    // tween takes 1 s of its parent's time.
    t->_timeScale = 2;
    t->_reversed = true;
    // No parent time has passed at 10, so the reversed child shows 2 - 0 = 2. At 11 it shows 2 -
    // (11 - 10) * 2 = 0.
    tl->render(10);
    EXPECT_EQ(t->_time, 2);
    tl->render(11);
    EXPECT_EQ(t->_time, 0);
}

TEST_F(AnimationTest, SeekingPlayAndReverseArguments) {
    auto t = BasicTween::to(obj({{"x", 0}}), 3, obj({{"x", 1}}));
    // A negative time counts back from the end: 3 - 1 = 2.
    t->totalTime(-1);
    EXPECT_EQ(t->totalTime(), 2);
    t->play();
    EXPECT_EQ(t->totalTime(), 2); // no seek without an argument
    // An explicit null counts as an argument and converts to 0, unlike the call without one.
    t->play(Value::null());
    EXPECT_EQ(t->totalTime(), 0);
    // For reverse(), 0 means the end, since playing backwards from the start would have nothing to
    // play. The null further down gives the same result.
    t->reverse(Value(0));
    EXPECT_EQ(t->totalTime(), 3);
    EXPECT_TRUE(t->reversed());
    t->seek(Value(1));
    t->reverse(Value::null());
    EXPECT_EQ(t->totalTime(), 3);
    t->seek(Value("abc"));
    EXPECT_TRUE(std::isnan(t->_startTime));
}

TEST_F(AnimationTest, PauseAndResumeContinueWhereTheyStopped) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 4, obj({{"x", 4}, {"ease", Value(std::make_shared<easing::Ease>())}}));
    frame(1000);
    EXPECT_NEAR(t->time(), 1, 1e-9);
    t->pause();
    frame(5000);
    EXPECT_NEAR(t->time(), 1, 1e-9);
    // The root has moved on 5 s during the pause. Resuming has to leave that gap out, so the next
    // 0.5 s leads from 1 to 1.5 and not to 6.5.
    t->resume();
    frame(500);
    EXPECT_NEAR(t->time(), 1.5, 1e-9);
    EXPECT_NEAR(num(o, "x"), 1.5, 1e-9);
}

TEST_F(AnimationTest, TimeScaleChangesSpeedWithoutAJump) {
    auto t = BasicTween::to(obj({{"x", 0}}), 4, obj({{"x", 4}}));
    frame(1000);
    // A scale of 0 is stored as 0.000001. The next second of frames then adds a millionth of a
    // second, which the tolerance of 1e-5 absorbs.
    t->timeScale(0);
    EXPECT_EQ(t->timeScale(), 0.000001);
    frame(1000);
    EXPECT_NEAR(t->time(), 1, 1e-5);
    t->timeScale(2);
    // Renders without moving the clock, to show that the change of speed by itself does not shift
    // the playhead.
    frame(0);
    EXPECT_NEAR(t->time(), 1, 1e-5);
    // One second at scale 2 adds 2, from 1 to 3. The 500 ms after it add the last 1 and finish the
    // tween.
    frame(1000);
    EXPECT_NEAR(t->time(), 3, 1e-5);
    frame(500);
    EXPECT_EQ(t->time(), 4);
    EXPECT_TRUE(t->_gc);
}

TEST_F(AnimationTest, ReverseMidwayPlaysBackToTheStart) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 2,
                            obj({{"x", 2},
                                 {"ease", Value(std::make_shared<easing::Ease>())},
                                 {"onReverseComplete", logger("reverseComplete")}}));
    frame(1500);
    t->reverse();
    // Goes back from 1.5 to 0.5. The second frame of 1000 ms would overshoot the start by 0.5, and
    // the value is held at 0.
    frame(1000);
    EXPECT_NEAR(num(o, "x"), 0.5, 1e-9);
    frame(1000);
    EXPECT_EQ(num(o, "x"), 0);
    EXPECT_EQ(log(), std::vector<std::string>{"reverseComplete"});
    EXPECT_TRUE(t->_gc); // complete while reversed
}

TEST_F(AnimationTest, EventCallbackReadsSetsAndDeletes) {
    auto t = BasicTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    auto f = logger("done");
    t->eventCallback("onComplete", Value(f), Value(Array::make({Value(1)})));
    EXPECT_TRUE(t->eventCallback("onComplete").strictEquals(Value(f)));
    // A name without the "on" prefix is not stored, so reading it back gives undefined.
    t->eventCallback("complete", logger("x"));
    EXPECT_TRUE(t->eventCallback("complete").isUndefined());
    t->eventCallback("onUpdate", Value(f));
    EXPECT_TRUE(t->_onUpdate);
    // Null removes the callback from two places, the entry in vars and the tween's own _onUpdate,
    // which must stay in step.
    t->eventCallback("onUpdate", Value::null());
    EXPECT_FALSE(t->_onUpdate);
    EXPECT_FALSE(t->vars.has("onUpdate"));
}

TEST_F(AnimationTest, SelfInParamsStandsForTheTweenWithoutChangingTheCallersList) {
    std::vector<Value> got;
    auto f = Function::make(2, [&](std::span<const Value> args) {
        got.assign(args.begin(), args.end());
        return Value();
    });
    // Both tweens get the same list. If the first replaced "{self}" in place, the second would be
    // handed the first tween, so the replacement has to happen in a copy.
    auto shared = Array::make({Value("{self}"), Value(7)});
    auto a = BasicTween::to(obj({{"x", 0}}), 1,
                            obj({{"x", 1}, {"onComplete", Value(f)}, {"onCompleteParams", Value(shared)}}));
    auto b = BasicTween::to(obj({{"x", 0}}), 2,
                            obj({{"x", 1}, {"onComplete", Value(f)}, {"onCompleteParams", Value(shared)}}));
    frame(1000);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].asNative().get(), a.get());
    frame(1000);
    EXPECT_EQ(got[0].asNative().get(), b.get());
    EXPECT_EQ(shared->get(0).asString(), "{self}");
}

// restart(true) lets the delay run again instead of landing near the end.
TEST_F(AnimationTest, RestartWithDelayPlaysTheDelayFirst) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(
        o, 1, obj({{"x", 10}, {"delay", 0.5}, {"ease", Value(std::make_shared<easing::Ease>())}}));
    // The delay takes 0.5 s of this second, which leaves the tween halfway, at 5.
    frame(1000);
    EXPECT_NEAR(num(o, "x"), 5, 1e-9);
    t->restart(true);
    EXPECT_EQ(num(o, "x"), 0);
    EXPECT_EQ(t->totalTime(), 0);
    frame(400);
    EXPECT_EQ(num(o, "x"), 0);
    // 600 ms after the restart, less the 500 ms delay, leaves 0.1 s of play, so x is 1.
    frame(200);
    EXPECT_NEAR(num(o, "x"), 1, 1e-9);
    // Without the argument the delay is skipped, so 500 ms are enough to reach the middle.
    t->restart();
    EXPECT_EQ(t->totalTime(), 0);
    frame(500);
    EXPECT_NEAR(num(o, "x"), 5, 1e-9);
}

} // namespace
} // namespace tween::test
