/*
 * Drives tweens by hand through advanceTime and checks the animated values, the clock and the
 * order of callbacks. Most tests animate a shared box and let a spy collect one tag per callback
 * or removal event, so a whole run can be compared as a list. The tests cover delays, repeats,
 * time left over after a cycle, reset from inside a callback, rejected transitions, a target that
 * dies, and reuse through the pool.
 */
#include "scene/animation/Tween.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/SceneTestObjects.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace scene_test;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using scene::animation::Tween;
using scene::animation::TweenPtr;
using scene::events::Event;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

class TweenTest : public testing::Test {
  protected:
    // A tween of the box's x to `endX` whose callbacks and removal land on the spy.
    TweenPtr spiedTween(double time, double endX) {
        auto tween = std::make_shared<Tween>(box, time);
        tween->animate("x", endX);
        tween->setOnStart(spy.listener("start", 0));
        tween->setOnUpdate(spy.listener("update", 0));
        tween->setOnRepeat(spy.listener("repeat", 0));
        tween->setOnComplete(spy.listener("complete", 0));
        tween->addEventListener(Event::REMOVE_FROM_JUGGLER, spy.listener("removed", 0));
        return tween;
    }

    // Starts with x and y at 0, which the expected values below build on. The fixture is its one
    // lasting owner, so resetting this pointer destroys the box.
    std::shared_ptr<Box> box = Box::make();
    ListenerSpy spy;
};

TEST_F(TweenTest, ATweenOfNoTimeCompletesInItsFirstStep) {
    auto tween = spiedTween(-1, 40);
    // A duration of zero or less is raised to 0.0001, so the ratio of elapsed to total time stays
    // defined.
    EXPECT_EQ(tween->totalTime(), 0.0001);
    tween->advanceTime(0.0001);
    EXPECT_EQ(box->x(), 40);
    EXPECT_TRUE(tween->isComplete());
    // The removal event comes before the completion callback, so a callback that reuses the tween
    // finds it already taken out of its juggler.
    EXPECT_THAT(spy.tags(), ElementsAre("start", "update", "removed", "complete"));
    // A finished tween ignores further steps.
    tween->advanceTime(1);
    EXPECT_EQ(spy.tags().size(), 4u);

    // A repeat count below 0 counts as 1, also once the tween has finished.
    spy.clear();
    auto negative = spiedTween(1, 40);
    negative->setRepeatCount(-2);
    negative->advanceTime(1);
    // The first step ended the single cycle; this one must add no further tags.
    negative->advanceTime(1);
    EXPECT_TRUE(negative->isComplete());
    EXPECT_THAT(spy.tags(), ElementsAre("start", "update", "removed", "complete"));
}

TEST_F(TweenTest, ADelayPassesBeforeTheStartValuesAreTaken) {
    auto tween = spiedTween(1, 100);
    tween->setDelay(1);
    // The delay is kept as negative current time, so two steps of 0.5 bring the clock just to 0,
    // where nothing has started yet.
    EXPECT_EQ(tween->currentTime(), -1);
    tween->advanceTime(0.5);
    tween->advanceTime(0.5);
    EXPECT_TRUE(spy.tags().empty());
    // Moved after the delay but before the first step past 0, which is when the start value is
    // read: 20 + (100 - 20) * 0.5 = 60.
    box->setX(20);
    tween->advanceTime(0.5);
    EXPECT_THAT(spy.tags(), ElementsAre("start", "update"));
    EXPECT_EQ(box->x(), 60);
    // A later delay shifts the current time by the difference.
    tween->setDelay(0.25);
    // 0.5 of run time plus the old delay of 1, less the new 0.25, gives 1.25.
    EXPECT_EQ(tween->currentTime(), 1.25);
}

TEST_F(TweenTest, TimePastACycleCarriesIntoTheNextOnes) {
    auto tween = spiedTween(1, 100);
    tween->setRepeatCount(3);
    // One step covers two full cycles and half of a third. Each finished cycle lowers the repeat
    // count, from 3 to 1, and the last half cycle starts again from x = 0 and reaches 50.
    tween->advanceTime(2.5);
    EXPECT_THAT(spy.tags(), ElementsAre("start", "update", "repeat", "update", "repeat", "update"));
    EXPECT_EQ(tween->repeatCount(), 1);
    EXPECT_EQ(tween->currentTime(), 0.5);
    EXPECT_EQ(box->x(), 50);

    // The carry-over runs through the repeat delay first.
    auto delayed = std::make_shared<Tween>(box, 1);
    delayed->animate("x", 10);
    delayed->setRepeatCount(2);
    delayed->setRepeatDelay(0.5);
    delayed->advanceTime(1.75);
    // After the first cycle 0.75 is left; the repeat delay sets the clock to -0.5, and the rest
    // takes it to 0.25.
    EXPECT_EQ(delayed->currentTime(), 0.25);
}

TEST_F(TweenTest, ReverseRunsOddCyclesBackwards) {
    auto tween = std::make_shared<Tween>(box, 1);
    tween->animate("x", 100);
    tween->setReverse(true);
    tween->setRepeatCount(2);
    tween->advanceTime(1);
    EXPECT_EQ(box->x(), 100);
    tween->advanceTime(0.5);
    // The second cycle reports 1 minus its ratio, so progress falls from 1 to 0 and the tween
    // completes at the value it started from.
    EXPECT_EQ(tween->progress(), 0.5);
    EXPECT_EQ(box->x(), 50);
    tween->advanceTime(0.5);
    EXPECT_EQ(tween->progress(), 0);
    EXPECT_EQ(box->x(), 0);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TweenTest, RepeatingWithoutEndNeverCompletes) {
    auto tween = spiedTween(0.5, 10);
    // A count of 0 means endless. Ten steps of 0.25 make 2.5 seconds, which is five cycles of 0.5
    // and so five repeats.
    tween->setRepeatCount(0);
    for (int i = 0; i < 10; ++i)
        tween->advanceTime(0.25);
    EXPECT_EQ(spy.count("removed"), 0u);
    EXPECT_EQ(spy.count("repeat"), 5u);
    EXPECT_FALSE(tween->isComplete());
}

TEST_F(TweenTest, RoundingSendsHalvesUp) {
    auto up = std::make_shared<Tween>(box, 1);
    up->animate("x", 5);
    up->animate("y", -5);
    up->setRoundToInt(true);
    up->advanceTime(0.5);
    // Halfway the raw values are 2.5 and -2.5. Halves go towards positive infinity, not away from
    // zero, hence 3 and -2.
    EXPECT_EQ(box->x(), 3);
    EXPECT_EQ(box->y(), -2);
}

TEST_F(TweenTest, CallbacksGetTheirArgumentsAndMayResetTheTween) {
    auto tween = std::make_shared<Tween>(box, 1);
    tween->animate("x", 10);
    int completions = 0;
    std::vector<Value> received;
    tween->setOnUpdateArgs(Array::make({Value("a"), Value(2)}));
    tween->setOnUpdate(platform::lang::Function::fromLambda([&](Value first, Value second) {
        received = {first, second};
    }));
    tween->setOnComplete(platform::lang::Function::fromLambda([&] {
        // Reused from inside its own completion: the rest of the step runs into the new run.
        if (++completions == 1) tween->reset(box, 1).animate("x", 0);
    }));
    // The first run takes 1 of the 1.5. The callback then resets the tween to go from 10 back to
    // 0, and the remaining 0.5 brings x to 5. The reset also dropped the update callback, as the
    // last check shows.
    tween->advanceTime(1.5);
    EXPECT_THAT(received, ElementsAre(Value("a"), Value(2)));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween->currentTime(), 0.5);
    EXPECT_EQ(box->x(), 5);
    EXPECT_EQ(tween->onUpdate(), nullptr);
}

TEST_F(TweenTest, TransitionsAreCheckedWhenNamed) {
    EXPECT_EQ(errorText([&] { Tween(box, 1, "bogus"); }), "ArgumentError: Invalid transiton: bogus");
    EXPECT_EQ(errorText([&] { Tween(box, 1, scene::animation::Transitions::Function()); }),
              "ArgumentError: Transition must be either a string or a function");

    // An unknown name leaves the tween as it was, still able to run.
    auto tween = std::make_shared<Tween>(box, 1, "easeIn");
    tween->animate("x", 8);
    EXPECT_EQ(errorText([&] { tween->setTransition("nothing"); }),
              "ArgumentError: Invalid transiton: nothing");
    EXPECT_EQ(tween->transition(), "easeIn");
    // 0.5 cubed is 0.125, times 8 is 1, so the rejected name left the easeIn curve in use and not
    // just its name.
    tween->advanceTime(0.5);
    EXPECT_EQ(box->x(), 1);

    tween->setTransitionFunc([](double r) { return r * r; });
    EXPECT_EQ(tween->transition(), "custom");

    // By name, a transition must be a string or a function.
    Value args[] = {Value(box), Value(1), Value(5)};
    EXPECT_EQ(errorText([&] { tween->callMethod("reset", args); }),
              "ArgumentError: Transition must be either a string or a function");
    EXPECT_EQ(tween->totalTime(), 1);
    EXPECT_EQ(tween->transition(), "custom");
}

TEST_F(TweenTest, EndValuesAreReadBackByName) {
    auto tween = std::make_shared<Tween>(box, 1);
    tween->moveTo(3, 4);
    tween->animate("x", 7);
    // The lookup returns the first entry for a name, here the 3 from moveTo, although the later 7
    // wins when the values are written.
    EXPECT_EQ(tween->getEndValue("x"), 3);
    EXPECT_EQ(tween->getEndValue("y"), 4);
    EXPECT_EQ(errorText([&] { tween->getEndValue("alpha"); }),
              "ArgumentError: The property 'alpha' is not animated");
    // Both entries of x are written, the later one last.
    tween->advanceTime(1);
    EXPECT_EQ(box->x(), 7);
}

TEST_F(TweenTest, PlainObjectsAndNonNumbersAreTweenedByName) {
    auto bag = Object::make({{"level", 10}, {"label", "high"}});
    auto tween = std::make_shared<Tween>(Value(bag), 1);
    tween->animate("level", 20);
    tween->animate("label", 4);
    tween->advanceTime(0.5);
    EXPECT_EQ(bag->get("level").toNumber(), 15);
    // A start value that is not a number counts as 0.
    EXPECT_EQ(bag->get("label").toNumber(), 2);

    auto nothing = std::make_shared<Tween>(nullptr, 1);
    // With no target there is nothing to animate, so the call is ignored and no entry is recorded
    // for the lookup below.
    nothing->animate("x", 1);
    EXPECT_EQ(errorText([&] { nothing->getEndValue("x"); }),
              "ArgumentError: The property 'x' is not animated");
}

TEST_F(TweenTest, ATweenLetsGoOfATargetThatDied) {
    auto tween = spiedTween(1, 100);
    tween->advanceTime(0.25);
    EXPECT_EQ(tween->target(), Value(box));
    EXPECT_TRUE(tween->hasTarget(Value(box)));
    // The tween does not keep its target alive, so this ends the box in the middle of the run. The
    // next step asks for removal without an update or a completion.
    box.reset();
    EXPECT_TRUE(tween->target().isNull());
    spy.clear();
    tween->advanceTime(0.25);
    EXPECT_THAT(spy.tags(), ElementsAre("removed"));
    EXPECT_FALSE(tween->isComplete());
}

TEST_F(TweenTest, ThePoolKeepsCompletionUntilReuseAndReuseForgetsTheNextTween) {
    auto next = std::make_shared<Tween>(box, 1);
    auto tween = Tween::fromPool(box, 0.5);
    tween->animate("x", 10);
    tween->setNextTween(next);
    tween->setOnComplete(spy.listener("complete", 0));
    tween->advanceTime(0.5);
    // Returning a tween clears its target and callbacks at once, but the completion state and the
    // next tween stay readable until fromPool hands the same object out again.
    Tween::toPool(tween);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(tween->nextTween(), next);
    EXPECT_EQ(tween->onComplete(), nullptr);
    EXPECT_TRUE(tween->target().isNull());

    auto reused = Tween::fromPool(box, 2, "easeOut");
    EXPECT_EQ(reused, tween);
    EXPECT_EQ(reused->nextTween(), nullptr);
    EXPECT_FALSE(reused->isComplete());
    EXPECT_EQ(reused->transition(), "easeOut");
    EXPECT_EQ(errorText([&] { reused->getEndValue("x"); }),
              "ArgumentError: The property 'x' is not animated");
}

} // namespace
