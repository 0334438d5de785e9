/*
 * Checks the FullTween functions that work on many tweens at once: staggered creation, killing,
 * pausing, queries and the global time scale. Tests make tweens, call the static function, then
 * either look at the targets straight away or run the fixture's frame to see what still moves.
 * Callbacks are recorded by the fixture's spy, and some tests clear it between stages so that
 * earlier notices do not count. Delays and durations are in seconds, frame takes milliseconds.
 */
#include "tween/TweenFixture.h"

#include "tween/FullTween.h"

#include "platform/display/Sprite.h"

namespace tween::test {
namespace {

class TweenGroupTest : public TweenFixture {
  protected:
    // Keeps the order given, which decides the stagger delays.
    static Value list(std::initializer_list<ObjectPtr> objects) {
        auto a = Array::make();
        for (auto& o : objects)
            a->push(Value(o));
        return Value(a);
    }
};

TEST_F(TweenGroupTest, StaggerDelaysAndOnCompleteAll) {
    auto a = obj({{"x", 0}}), b = obj({{"x", 0}}), c = obj({{"x", 0}});
    auto f = spy.listener("f", 1);
    auto vars = obj({{"x", 100},
                     {"delay", 0.5},
                     {"onComplete", Value(f)},
                     {"onCompleteParams", Value(Array::make({Value(1)}))}});
    // The delays become 0.5, 0.75 and 1, so the tweens end at 1.5, 1.75 and 2 s. The first frame
    // below stops at 1.75 and sees two of them finish.
    auto tweens = FullTween::staggerTo(list({a, b, c}), 1, vars, 0.25, Value(spy.listener("all", 0)));
    ASSERT_EQ(tweens.size(), 3u);
    EXPECT_EQ(tweens[0]->delay(), 0.5);
    EXPECT_EQ(tweens[1]->delay(), 0.75);
    EXPECT_EQ(tweens[2]->delay(), 1);
    EXPECT_EQ(vars->get("delay").toNumber(), 0.5); // the caller's settings keep their delay
    frame(1750);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"f", "f"}));
    frame(250);
    EXPECT_EQ(num(c, "x"), 100);
    // The last tween's own onComplete runs before the callback for the whole group.
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"f", "f", "f", "all"}));
    EXPECT_EQ(spy.calls()[2].args[0].toNumber(), 1);
}

TEST_F(TweenGroupTest, NegativeStaggerStillWaitsForTheLastOfTheList) {
    auto a = obj({{"x", 0}}), b = obj({{"x", 0}});
    // A negative stagger shortens the delays along the list: a waits 1 s and b 0.5 s, so the last
    // of the list is the first to finish.
    FullTween::staggerTo(list({a, b}), 1, obj({{"x", 1}, {"delay", 1}}), -0.5, Value(spy.listener("all", 0)));
    frame(600);
    EXPECT_GT(num(b, "x"), 0);
    EXPECT_EQ(num(a, "x"), 0);
    // Now at 1.5 s, b ends and brings the group callback, although a is still half-way.
    frame(900);
    EXPECT_EQ(spy.count("all"), 1u);
    EXPECT_LT(num(a, "x"), 1);
}

TEST_F(TweenGroupTest, StaggerFromJumpsAndTweensBack) {
    auto a = obj({{"x", 5}}), b = obj({{"x", 7}});
    // The targets jump to the given 0 at once, without a frame, and travel back to the values they
    // had. With the stagger they arrive at 1 and 1.1 s.
    FullTween::staggerFrom(list({a, b}), 1, obj({{"x", 0}}), 0.1);
    EXPECT_EQ(num(a, "x"), 0);
    EXPECT_EQ(num(b, "x"), 0);
    frame(2000);
    EXPECT_EQ(num(a, "x"), 5);
    EXPECT_EQ(num(b, "x"), 7);
    // An empty list is accepted and gives an empty result.
    EXPECT_TRUE(FullTween::staggerTo(Value(Array::make()), 1, obj({{"x", 1}}), 0, Value(spy.listener("all")))
                    .empty());
}

TEST_F(TweenGroupTest, IsTweening) {
    auto running = obj({{"x", 0}}), paused = obj({{"x", 0}}), waiting = obj({{"x", 0}}),
         now_ = obj({{"x", 0}});
    FullTween::to(running, 1, obj({{"x", 1}}));
    FullTween::to(paused, 1, obj({{"x", 1}, {"paused", true}}));
    FullTween::to(waiting, 1, obj({{"x", 1}, {"delay", 5}}));
    frame(100);
    // Made after the frame, so it has not been rendered yet; it must still count as tweening,
    // unlike the paused and the delayed one.
    FullTween::to(now_, 1, obj({{"x", 1}}));
    EXPECT_TRUE(FullTween::isTweening(Value(running)));
    EXPECT_FALSE(FullTween::isTweening(Value(paused)));
    EXPECT_FALSE(FullTween::isTweening(Value(waiting)));
    EXPECT_TRUE(FullTween::isTweening(Value(now_)));
    EXPECT_FALSE(FullTween::isTweening(Value(obj({}))));
}

TEST_F(TweenGroupTest, KillAllSelectsAndCompletes) {
    auto o = obj({{"x", 0}});
    FullTween::to(o, 1, obj({{"x", 1}, {"onComplete", logger("tween done")}}));
    FullTween::delayedCall(1, Value(spy.listener("call", 0)));
    // With these flags the delayed call is killed and the tween is spared, so just the tween's
    // notice comes.
    FullTween::killAll(false, false, true, false);
    frame(2000);
    EXPECT_EQ(log(), std::vector<std::string>{"tween done"});

    spy.clear();
    FullTween::to(o, 1, obj({{"x", 2}, {"onComplete", logger("second done")}}));
    // Passing true finishes the tween instead of dropping it: x is at its end and onComplete has
    // run before a frame comes.
    FullTween::killAll(true);
    EXPECT_EQ(num(o, "x"), 2);
    EXPECT_EQ(log(), std::vector<std::string>{"second done"});

    spy.clear();
    FullTween::to(o, 1, obj({{"x", 3}, {"onComplete", logger("third done")}}));
    // By default the tween is dropped unfinished, so even 2 s later its onComplete has not run.
    FullTween::killAll();
    frame(2000);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(FullTween::getAllTweens().empty());
}

TEST_F(TweenGroupTest, KillChildTweensOfReachesDescendantsOnly) {
    using platform::display::Sprite;
    auto root = Sprite::make(), child = Sprite::make(), grandchild = Sprite::make(), outside = Sprite::make();
    root->addChild(child);
    child->addChild(grandchild);
    for (auto& s : {root, child, grandchild, outside})
        FullTween::to(Value(s), 1, obj({{"x", 100}}));
    FullTween::to(Value(grandchild), 1, obj({{"y", 50}, {"onComplete", logger("grandchild done")}}));

    // Passing true completes the tweens of child and grandchild on the spot. The sprite passed in
    // is not its own descendant, so its tween goes on, as does that of the sprite outside the
    // tree.
    FullTween::killChildTweensOf(*root, true);
    EXPECT_EQ(child->x(), 100);
    EXPECT_EQ(grandchild->y(), 50);
    EXPECT_EQ(log(), std::vector<std::string>{"grandchild done"});
    EXPECT_TRUE(FullTween::isTweening(Value(root)));
    EXPECT_TRUE(FullTween::isTweening(Value(outside)));

    // The child stands at 100 and would go to 0. The kill comes before a first frame, so it stays
    // there, while the root's own tween runs to its end.
    FullTween::to(Value(child), 1, obj({{"x", 0}}));
    FullTween::killChildTweensOf(*root);
    frame(2000);
    EXPECT_EQ(child->x(), 100); // killed without completing
    EXPECT_EQ(root->x(), 100);
}

TEST_F(TweenGroupTest, PauseAllAndResumeAll) {
    auto o = obj({{"x", 0}});
    auto t = FullTween::to(o, 1, obj({{"x", 1}}));
    auto call = FullTween::delayedCall(0.5, Value(spy.listener("call", 0)));
    // These flags pause the tween and leave the delayed call running, so the call comes when the
    // clock passes 0.5 s.
    FullTween::pauseAll(true, false);
    EXPECT_TRUE(t->paused());
    EXPECT_FALSE(call->paused());
    frame(600);
    EXPECT_EQ(spy.count("call"), 1u);
    // The tween is already paused here, and a second pause must not need a second resume.
    FullTween::pauseAll();
    FullTween::resumeAll();
    EXPECT_FALSE(t->paused());
    frame(100);
    EXPECT_GT(num(o, "x"), 0);
}

TEST_F(TweenGroupTest, GlobalTimeScale) {
    EXPECT_EQ(FullTween::globalTimeScale(), 1);
    auto o = obj({{"x", 0}});
    FullTween::to(o, 2, obj({{"x", 2}, {"ease", Value(std::make_shared<easing::Ease>())}}));
    frame(1000);
    EXPECT_NEAR(num(o, "x"), 1, 1e-9);
    FullTween::globalTimeScale(0.5);
    // A change of scale must not move a running tween, so a frame of 0 ms has to give the same x.
    frame(0);
    EXPECT_NEAR(num(o, "x"), 1, 1e-9);
    // At half speed 1000 ms count as 0.5 s; x moves by 1 a second, so it goes from 1 to 1.5.
    frame(1000);
    EXPECT_NEAR(num(o, "x"), 1.5, 1e-9);
    // Zero is raised to 0.0001, and the setter returns the value kept, not the one passed.
    EXPECT_EQ(FullTween::globalTimeScale(0), 0.0001);
    EXPECT_EQ(FullTween::globalTimeScale(), 0.0001);
}

TEST_F(TweenGroupTest, GlobalTimeScaleCreatesTheRootsWhenNeeded) {
    // No tween is made and no frame is run first, so this call itself must leave a root timeline
    // for the next line to read.
    EXPECT_EQ(FullTween::globalTimeScale(2), 2);
    EXPECT_EQ(core::Animation::_rootTimeline->_timeScale, 2);
}

} // namespace
} // namespace tween::test
