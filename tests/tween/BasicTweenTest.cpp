/*
 * Tests BasicTween on script objects, native display objects and plain functions. Time moves in
 * two ways: frame() advances the whole engine by milliseconds, while render() puts a single tween
 * at a time in seconds. Durations and delays are in seconds too. Callbacks are recorded by name,
 * so log() also shows the order in which they ran. Errors thrown inside a frame end up in the
 * errors list, while those thrown by a direct call reach the caller.
 */
#include "tween/FakeDisplay.h"
#include "tween/TweenFixture.h"

#include "platform/lang/Error.h"
#include "tween/easing/BackIn.h"
#include "tween/easing/BackOut.h"

namespace tween::test {
namespace {

class BasicTweenTest : public TweenFixture {
  protected:
    // With this ease the progress equals the share of time gone by, which keeps the expected
    // values easy to work out.
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
};

TEST_F(BasicTweenTest, ZeroDurationAppliesAndCompletesInItsConstructor) {
    auto o = obj({{"x", 0}});
    // With neither duration nor delay the tween is over before "to" returns, so it is already off
    // its timeline and marked as finished.
    auto t = BasicTween::to(o, 0, obj({{"x", 5}, {"onComplete", logger("complete")}}));
    EXPECT_EQ(num(o, "x"), 5);
    EXPECT_EQ(log(), std::vector<std::string>{"complete"});
    EXPECT_EQ(t->timeline, nullptr);
    EXPECT_TRUE(t->_gc);

    auto waits = obj({{"x", 0}});
    // Turning immediateRender off puts the change off until the next frame.
    BasicTween::to(waits, 0, obj({{"x", 5}, {"immediateRender", false}}));
    EXPECT_EQ(num(waits, "x"), 0);
    frame(16);
    EXPECT_EQ(num(waits, "x"), 5);
}

TEST_F(BasicTweenTest, ZeroDurationWithDelayWaitsAndRendersBackwardsWithReverseComplete) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 0,
                            obj({{"x", 5},
                                 {"delay", 1},
                                 {"onComplete", logger("complete")},
                                 {"onReverseComplete", logger("reverse")}}));
    // The delay is 1 s, so nothing happens at 500 ms, and the next frame, at 1100 ms, is past it.
    frame(500);
    EXPECT_EQ(num(o, "x"), 0);
    frame(600);
    EXPECT_EQ(num(o, "x"), 5);
    EXPECT_EQ(log(), std::vector<std::string>{"complete"});
    t->totalTime(-1, false); // re-enables the finished tween and renders it before its start
    EXPECT_EQ(num(o, "x"), 0);
    EXPECT_EQ(log(), (std::vector<std::string>{"complete", "reverse"}));
}

TEST_F(BasicTweenTest, RenderingTwiceAtOneTimeDoesNothingUnlessForced) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 2, obj({{"x", 10}, {"onUpdate", logger("update")}}));
    t->render(1);
    // The value written by hand shows whether a render touches the target. The second render at
    // time 1 is skipped and leaves 99, while the forced one writes 7.5, which is 0.75 of 10 under
    // the default ease. onUpdate runs for the first and the forced render only.
    o->set("x", 99);
    t->render(1);
    EXPECT_EQ(num(o, "x"), 99);
    t->render(1, false, true);
    EXPECT_EQ(num(o, "x"), 7.5);
    EXPECT_EQ(spy.count("update"), 2u);
}

TEST_F(BasicTweenTest, ImmediateRenderWithDelayShowsStartValuesWithoutOnStart) {
    auto o = obj({{"x", 3}});
    BasicTween::to(o, 1,
                   obj({{"x", 10}, {"delay", 2}, {"immediateRender", true}, {"onStart", logger("start")}}));
    EXPECT_EQ(num(o, "x"), 3);
    auto back = obj({{"x", 3}});
    // Run backwards, the tween starts at the given value, so the early render shows 10 during the
    // delay; the forward tween above shows its own start, 3.
    BasicTween::to(back, 1,
                   obj({{"x", 10}, {"delay", 2}, {"immediateRender", true}, {"runBackwards", true}}));
    EXPECT_EQ(num(back, "x"), 10);
    EXPECT_TRUE(log().empty());
}

TEST_F(BasicTweenTest, OnStartOncePerStartFromZero) {
    auto t = BasicTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"onStart", logger("start")}}));
    t->render(0.5);
    t->render(0.7);
    EXPECT_EQ(spy.count("start"), 1u);
    // Going back to time 0 makes the next render a new start. Moving from 0.5 to 0.7 is not one.
    t->render(0);
    t->render(0.3);
    EXPECT_EQ(spy.count("start"), 2u);
}

TEST_F(BasicTweenTest, TextEndValuesAreRelative) {
    auto o = obj({{"a", 10}, {"b", 10}, {"c", 10}});
    // A text is added to the start value: "50" gives 10 + 50 = 60 and "-=50" gives 10 - 50 = -40.
    // The number 50 is the end value itself.
    BasicTween::to(o, 0, obj({{"a", "50"}, {"b", "-=50"}, {"c", 50}}));
    EXPECT_EQ(num(o, "a"), 60);
    EXPECT_EQ(num(o, "b"), -40);
    EXPECT_EQ(num(o, "c"), 50);
}

TEST_F(BasicTweenTest, DefaultEaseIsQuadraticOut) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 2, obj({{"x", 100}}));
    // Halfway, the ease gives 1 - (1 - 0.5) squared, which is 0.75.
    t->render(1);
    EXPECT_EQ(t->ratio, 0.75);
    EXPECT_EQ(num(o, "x"), 75);
}

TEST_F(BasicTweenTest, NativeTargetsAreWrittenThroughTheirClassTable) {
    auto d = std::make_shared<FakeDisplay>();
    auto t = BasicTween::to(Value(d), 1, obj({{"alpha", 0}, {"y", 20}, {"ease", linear()}}));
    // A quarter of the way, alpha has gone from 1 to 0.75 and y from 0 to 5.
    frame(250);
    EXPECT_NEAR(d->alpha, 0.75, 1e-12);
    EXPECT_NEAR(d->y, 5, 1e-12);
    // The frame runs past the end at 1 s, and the values must stop exactly at their targets.
    frame(1000);
    EXPECT_EQ(d->alpha, 0);
    EXPECT_EQ(d->y, 20);
}

TEST_F(BasicTweenTest, SetterFunctionsStartFromTheirGetter) {
    auto d = std::make_shared<FakeDisplay>();
    // The text "10" is added to what the getter answers, so the setter receives 1005 + 10 = 1015.
    d->x = 5;
    // getPos answers x + 1000, so the start is 1005.
    BasicTween::to(Value(d), 0, obj({{"setPos", "10"}}));
    EXPECT_EQ(d->x, 1015);

    int calls = 0;
    auto o = obj({});
    // The object has no getter to go with setZ, so the tween asks setZ itself for the start by
    // calling it without arguments.
    o->set("setZ", Value(Function::make(1, [&](std::span<const Value> args) {
               ++calls;
               return args.empty() || args[0].isUndefined() ? Value(2) : Value();
           })));
    BasicTween::to(o, 0, obj({{"setZ", 8}}));
    EXPECT_EQ(calls, 2); // once without arguments to read the start, once with the end
}

TEST_F(BasicTweenTest, NullTargetIsAnErrorAndNothingIsLeftPlaying) {
    try {
        BasicTween::to(Value::null(), 0.5, obj({{"data", "d"}, {"onComplete", logger("complete")}}));
        // FAIL leaves the test, so the second case runs only if the first call has thrown.
        FAIL();
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "Cannot tween a null object. Duration: 0.5, data: d");
    }
    try {
        // With null settings there is no data to name, and the message must say "undefined"
        // without failing on the settings first.
        BasicTween::to(Value(), 1, Value::null());
        FAIL();
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "Cannot tween a null object. Duration: 1, data: undefined");
    }
    // The first tween would have lasted 0.5 s, so a second of frames would log "complete" if it
    // were still playing.
    frame(1000);
    EXPECT_TRUE(log().empty());
}

TEST_F(BasicTweenTest, FromJumpsToTheValuesAndChangesTheCallersSettings) {
    auto o = obj({{"x", 7}});
    auto vars = obj({{"x", 100}});
    // The object jumps to 100 and travels back to the 7 it had. The flags are written into the
    // caller's own object, so settings used once for "from" keep running backwards if they are
    // used again.
    BasicTween::from(o, 1, vars);
    EXPECT_EQ(num(o, "x"), 100);
    EXPECT_TRUE(vars->get("runBackwards").asBool());
    EXPECT_TRUE(vars->get("immediateRender").asBool());
    frame(1000);
    EXPECT_EQ(num(o, "x"), 7);
}

TEST_F(BasicTweenTest, FromToSetsStartValuesFirst) {
    auto o = obj({{"x", 7}});
    // The start values are applied first, so the tween begins at 0 and not at 7, and is at 5
    // halfway.
    BasicTween::fromTo(o, 1, obj({{"x", 0}, {"immediateRender", true}}),
                       obj({{"x", 10}, {"ease", linear()}}));
    EXPECT_EQ(num(o, "x"), 0);
    frame(500);
    EXPECT_NEAR(num(o, "x"), 5, 1e-9);
}

TEST_F(BasicTweenTest, DelayedCallRunsOnceAndCanBeKilled) {
    auto f = spy.listener("f", 2);
    BasicTween::delayedCall(1, Value(f), Value(Array::make({Value(1), Value(2)})));
    // One millisecond short of the delay nothing may have been called yet.
    frame(999);
    EXPECT_TRUE(spy.calls().empty());
    frame(1);
    ASSERT_EQ(spy.calls().size(), 1u);
    EXPECT_EQ(spy.calls()[0].args[1].toNumber(), 2);

    auto g = spy.listener("g", 0);
    BasicTween::delayedCall(1, Value(g));
    // A pending call is found by its function, so the same function value has to be passed here.
    BasicTween::killDelayedCallsTo(Value(g));
    frame(2000);
    EXPECT_EQ(spy.count("g"), 0u);
}

TEST_F(BasicTweenTest, FunctionEaseAndEaseParams) {
    auto o = obj({{"x", 0}});
    // Halfway a[0] is 0.5, and a[4] is the first entry of easeParams, also 0.5. Their product 0.25
    // puts x at 25.
    auto half =
        Function::make(5, [](std::span<const Value> a) { return Value(a[0].toNumber() * a[4].toNumber()); });
    BasicTween::to(
        o, 1, obj({{"x", 100}, {"ease", Value(half)}, {"easeParams", Value(Array::make({Value(0.5)}))}}));
    frame(500);
    EXPECT_NEAR(num(o, "x"), 25, 1e-9);
}

// The bench's tool bar: back eases given an overshoot of 3 through "easeParams".
TEST_F(BasicTweenTest, BackEasesConfiguredThroughEaseParams) {
    auto out = obj({{"x", 0}});
    auto in = obj({{"x", 0}});
    auto three = Value(Array::make({Value(3)}));
    // Halfway with an overshoot of 3, the out ease gives 0.25 * (4 * -0.5 + 3) + 1 = 1.25, so x
    // passes its end at 125. The in ease gives 0.25 * (4 * 0.5 - 3) = -0.25, so x first backs away
    // to -25.
    BasicTween::to(out, 1,
                   obj({{"x", 100}, {"ease", Value(easing::BackOut::ease())}, {"easeParams", three}}));
    BasicTween::to(in, 1, obj({{"x", 100}, {"ease", Value(easing::BackIn::ease())}, {"easeParams", three}}));
    frame(500);
    EXPECT_NEAR(num(out, "x"), 125, 1e-9);
    EXPECT_NEAR(num(in, "x"), -25, 1e-9);
    // The parameters of one tween must not leak into the ease that others get from here, so its
    // default overshoot is still in place.
    EXPECT_EQ(easing::BackOut::ease()->_p1, 1.70158);
}

TEST_F(BasicTweenTest, InvalidateReadsStartValuesAgain) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 1, obj({{"x", 10}, {"ease", linear()}}));
    frame(500);
    // After invalidate the tween starts from 4, and halfway to 10 is 7. The render is forced
    // because the tween already stands at 0.5 s and would otherwise skip it.
    o->set("x", 4);
    t->invalidate();
    t->render(0.5, false, true);
    EXPECT_NEAR(num(o, "x"), 7, 1e-9);
}

// A callback that throws during a frame is reported and costs nothing else: the
// tween still completes and leaves its timeline, and the other tweens render.
TEST_F(BasicTweenTest, ThrowingCallbackIsReportedAndTheEngineStaysConsistent) {
    auto thrower =
        Function::make(0, [](std::span<const Value>) -> Value { throw platform::lang::Error("boom"); });
    auto a = obj({{"x", 0}});
    auto b = obj({{"x", 0}});
    auto t = BasicTween::to(a, 1,
                            obj({{"x", 10}, {"onUpdate", Value(thrower)}, {"onComplete", logger("a done")}}));
    BasicTween::to(b, 1, obj({{"x", 10}, {"onComplete", logger("b done")}}));
    frame(500);
    // The callback of the first tween throws in this frame, yet the second tween has moved as
    // well.
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    EXPECT_GT(num(b, "x"), 0);
    frame(600);
    EXPECT_EQ(num(a, "x"), 10);
    EXPECT_EQ(log(), (std::vector<std::string>{"a done", "b done"}));
    EXPECT_TRUE(t->_gc);
    EXPECT_EQ(t->timeline, nullptr);
    // Outside the ticker the error reaches the caller.
    EXPECT_THROW(t->restart(false, false), platform::lang::Error);
}

// Errors while a tween is prepared: a failing callback of its start values
// costs nothing else; a target that cannot answer takes the tween out instead
// of leaving it to fail again every frame and never finish.
TEST_F(BasicTweenTest, ThrowingWhilePreparingLeavesNoHalfPreparedTween) {
    auto thrower =
        Function::make(0, [](std::span<const Value>) -> Value { throw platform::lang::Error("boom"); });
    auto o = obj({{"x", 7}});
    // The start values are a tween of their own, and its onComplete throws while the main tween is
    // being prepared. x must still have been set to 0, or halfway would not be 5.
    auto t = BasicTween::fromTo(o, 1, obj({{"x", 0}, {"onComplete", Value(thrower)}}),
                                obj({{"x", 10}, {"ease", linear()}, {"onComplete", logger("done")}}));
    frame(500);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    EXPECT_NEAR(num(o, "x"), 5, 1e-9);
    frame(600);
    EXPECT_EQ(log(), std::vector<std::string>{"done"});

    // The list is emptied so that the single "boom" expected below can come only from the second
    // case.
    errors.clear();
    auto broken = obj({});
    broken->set("setX", Value(thrower)); // read without arguments for the start value
    auto stuck = BasicTween::to(broken, 1, obj({{"setX", 5}, {"onComplete", logger("never")}}));
    // Two frames are needed: a tween still on its timeline would fail again in the second and
    // report "boom" twice.
    frame(100);
    frame(100);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    EXPECT_TRUE(stuck->_gc);
    EXPECT_EQ(stuck->timeline, nullptr);
}

// The tween shares ownership of its target: a target that its owner drops stays
// valid while tweened, and goes with the garbage pass after the tween ends.
TEST_F(BasicTweenTest, TweensKeepTheirTargetsAliveUntilTheyAreDone) {
    auto d = std::make_shared<FakeDisplay>();
    std::weak_ptr<FakeDisplay> watch = d;
    BasicTween::to(Value(d), 1, obj({{"x", 100}}));
    // From here on the test holds only a weak pointer, so whatever keeps the display alive is the
    // tween.
    d.reset();
    frame(500);
    ASSERT_FALSE(watch.expired());
    EXPECT_GT(watch.lock()->x, 0);
    frame(600);
    EXPECT_EQ(watch.lock()->x, 100);
    // Finished tweens are let go on every 60th frame. The loop stops one frame short, for example
    // at 59, so the target must still be there and be gone after the next frame.
    while (std::fmod(core::Animation::_rootFrame, 60) != 59)
        frame(16);
    EXPECT_FALSE(watch.expired());
    frame(16);
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace tween::test
