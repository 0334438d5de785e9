/*
 * Steps tweens by hand and checks repeats, yoyo, notices, moves within a cycle and updates under
 * way. A test either calls render with a total time, which leaves the clock alone, or calls the
 * fixture's frame, which moves the manual clock and then updates the root. Durations, delays and
 * render times are in seconds, while frame takes milliseconds. Callbacks and event listeners write
 * to the fixture's one spy, so its record shows their order across both kinds.
 */
#include "tween/TweenFixture.h"

#include "support/AllocationCounter.h"

#include "platform/events/Event.h"
#include "tween/FullTween.h"
#include "tween/easing/BackOut.h"
#include "tween/events/TweenEvent.h"

namespace tween::test {
namespace {

class FullTweenTest : public TweenFixture {
  protected:
    // The plain Ease gives a ratio equal to the share of time passed, which the midway values
    // below rely on.
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
};

TEST_F(FullTweenTest, RepeatAndRepeatDelayCycleBoundaries) {
    auto t = FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", 2}, {"repeatDelay", 0.5}}));
    // Three cycles of 1 and the two gaps of 0.5 between them; no gap follows the last cycle.
    EXPECT_EQ(t->totalDuration(), 4);
    struct Case {
        double total, time;
        // A cycle and its gap take 1.5. So 1.25 lies in the first gap, where the time rests at 1,
        // and 1.6 is 0.1 into cycle 1. A total of 3 is exactly two such spans, yet it still counts
        // as the end of cycle 1 and not as the start of cycle 2.
        int cycle;
    } cases[] = {{1.25, 1, 0}, {1.6, 0.1, 1}, {3, 1, 1}, {3.2, 0.2, 2}, {4, 1, 2}};
    for (auto& c : cases) {
        t->render(c.total);
        EXPECT_NEAR(t->_time, c.time, 1e-12) << c.total;
        EXPECT_EQ(t->_cycle, c.cycle) << c.total;
    }
}

TEST_F(FullTweenTest, YoyoRunsOddCyclesBackwards) {
    auto t = FullTween::to(obj({{"x", 0}}), 1,
                           obj({{"x", 1}, {"repeat", 1}, {"repeatDelay", 0.5}, {"yoyo", true}}));
    struct Case {
        double total, time;
    } cases[] = {{2, 0.5}, {1.75, 0.75}, {2.25, 0.25}, {1.2, 1}, {3, 0}};
    for (auto& c : cases) {
        t->render(c.total);
        EXPECT_NEAR(t->_time, c.time, 1e-12) << c.total;
    }
    // With two repeats the last cycle has index 2, which is even and runs forwards, so this one
    // rests at 1 and not at 0.
    auto even = FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", 2}, {"yoyo", true}}));
    even->render(3);
    EXPECT_EQ(even->_time, 1);
}

TEST_F(FullTweenTest, TotalDurationWithRepeats) {
    auto endless = FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", -1}}));
    // An endless tween reports a large finite number as its total. Setting a total on it returns
    // the tween for chaining and leaves its duration at 1.
    EXPECT_EQ(endless->totalDuration(), 999999999999);
    EXPECT_EQ(&endless->totalDuration(5), endless.get());
    EXPECT_EQ(endless->duration(), 1);
    auto t = FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", 1}, {"repeatDelay", 2}}));
    // The gap keeps its length and the cycles share the rest: (10 - 2) / 2 = 4.
    t->totalDuration(10);
    EXPECT_EQ(t->duration(), 4);
}

// Reading the duration refreshes the stale total instead of only marking it
// fresh: the repeats of a new tween must survive a look at its duration.
TEST_F(FullTweenTest, ReadingTheDurationKeepsTheRepeats) {
    auto t =
        FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", 2}, {"onComplete", logger("done")}}));
    EXPECT_EQ(t->duration(), 1);
    // Half-way through cycle 1 of three. Had the repeats been lost, the tween would have ended
    // after 1 s.
    frame(1500);
    EXPECT_FALSE(t->_gc);
    EXPECT_EQ(t->_cycle, 1);
    EXPECT_EQ(t->totalDuration(), 3);
    frame(1500);
    EXPECT_EQ(spy.count("done"), 1u);
}

TEST_F(FullTweenTest, OnRepeatOncePerRenderThatChangesCycle) {
    auto t =
        FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}, {"repeat", 5}, {"onRepeat", logger("repeat")}}));
    // From cycle 0 straight to cycle 3 gives one notice, not three. Going back to 2.4 enters cycle
    // 2 and is told as well, while 2.6 stays in that cycle and adds nothing.
    t->render(3.5);
    EXPECT_EQ(spy.count("repeat"), 1u);
    t->render(2.4);
    EXPECT_EQ(spy.count("repeat"), 2u);
    t->render(2.6);
    EXPECT_EQ(spy.count("repeat"), 2u);
}

// The order of notices within one render that starts, repeats and completes.
TEST_F(FullTweenTest, CallbacksAndEventsInOneRenderComeInOrder) {
    auto t = FullTween::to(obj({{"x", 0}}), 1,
                           obj({{"x", 1},
                                {"repeat", 1},
                                {"onStart", logger("onStart")},
                                {"onUpdate", logger("onUpdate")},
                                {"onRepeat", logger("onRepeat")},
                                {"onComplete", logger("onComplete")}}));
    for (const char* type : {"start", "change", "repeat", "complete", "reverseComplete"})
        t->addEventListener(type, spy.listener(std::string("event ") + type));
    // The total is 2, so this single render starts the tween, crosses into cycle 1 and finishes
    // it. The reverseComplete listener is there to show that it stays silent.
    t->render(5);
    EXPECT_EQ(log(), (std::vector<std::string>{"onStart", "event start", "onUpdate", "event change",
                                               "onRepeat", "event repeat", "onComplete", "event complete"}));
    // Entry 0 is onStart, which takes no parameters; entry 1 is the first listener call and so the
    // first with an event to look at.
    auto* event = spy.calls()[1].args[0].asNative<platform::events::Event>().get();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->target(), t.get());
    EXPECT_TRUE(dynamic_cast<events::TweenEvent*>(event));
}

TEST_F(FullTweenTest, ChangeEventsAfterInvalidate) {
    auto fromSettings = FullTween::to(obj({{"x", 0}}), 1,
                                      obj({{"x", 1}, {"onUpdateListener", Value(spy.listener("settings"))}}));
    auto added = FullTween::to(obj({{"y", 0}}), 1, obj({{"y", 1}}));
    added->addEventListener("change", spy.listener("added"));
    frame(100);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"settings", "added"}));
    // After invalidate the listener from the settings is heard again, while the one added by
    // addEventListener for change is not. The spy is cleared so that just the second frame counts.
    fromSettings->invalidate();
    added->invalidate();
    spy.clear();
    frame(100);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"settings"});
}

TEST_F(FullTweenTest, ZeroDurationListenersHearTheImmediateRenderOnlyWhenAskedFor) {
    FullTween::to(obj({{"x", 0}}), 0,
                  obj({{"x", 1},
                       {"immediateRender", true},
                       {"onCompleteListener", Value(spy.listener("complete"))},
                       {"onUpdateListener", Value(spy.listener("change"))}}));
    // Both notices come during construction, with no frame run, and change comes before complete.
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"change", "complete"}));
    spy.clear();
    auto o = obj({{"x", 0}});
    FullTween::to(o, 0, obj({{"x", 1}, {"onCompleteListener", Value(spy.listener("complete"))}}));
    // Without immediateRender the value is still set at once, but the listener hears nothing of
    // it.
    EXPECT_EQ(num(o, "x"), 1);
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(FullTweenTest, EventFunctionsWithoutListeners) {
    auto t = FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    EXPECT_FALSE(t->hasEventListener("complete"));
    EXPECT_FALSE(t->willTrigger("complete"));
    // With nobody listening, a dispatch returns false just as the two queries do.
    EXPECT_FALSE(t->dispatchEvent(std::make_shared<events::TweenEvent>("complete")));
}

TEST_F(FullTweenTest, TimeAndProgressMoveWithinTheCurrentCycle) {
    auto make = [&] {
        auto t = FullTween::to(obj({{"x", 0}}), 1,
                               obj({{"x", 1}, {"repeat", 5}, {"repeatDelay", 0.5}, {"yoyo", true}}));
        // A cycle and its gap take 1.5, so cycle 3 starts at 4.5; being odd, it runs backwards
        // under yoyo.
        t->totalTime(4.7); // cycle 3
        EXPECT_EQ(t->_cycle, 3);
        return t;
    };
    auto a = make();
    // In a backward cycle, time 0.25 is reached 0.75 after the cycle's start: 4.5 + 0.75 = 5.25.
    // With a duration of 1, progress 0.25 below is the same spot.
    a->time(0.25);
    EXPECT_DOUBLE_EQ(a->totalTime(), 5.25);
    auto b = make();
    b->progress(0.25);
    EXPECT_DOUBLE_EQ(b->totalTime(), 5.25);
    EXPECT_DOUBLE_EQ(b->progress(), 0.25);
}

TEST_F(FullTweenTest, UpdateToContinuesSmoothlyToTheNewEnd) {
    auto o = obj({{"x", 0}});
    auto t = FullTween::to(o, 1, obj({{"x", 100}, {"ease", linear()}}));
    frame(500);
    EXPECT_EQ(num(o, "x"), 50);
    t->updateTo(Value(obj({{"x", 200}})));
    // A frame of 0 ms renders again at the same moment, which would show a jump caused by the new
    // end.
    frame(0);
    EXPECT_NEAR(num(o, "x"), 50, 1e-9);
    // The way left, from 50 to 200, is spread over the remaining half second, so half of that time
    // adds 75.
    frame(250);
    EXPECT_NEAR(num(o, "x"), 125, 1e-9);
    frame(250);
    EXPECT_EQ(num(o, "x"), 200);
}

TEST_F(FullTweenTest, UpdateToNearTheEndStartsOverInPlace) {
    auto o = obj({{"x", 0}});
    auto t = FullTween::to(o, 1, obj({{"x", 100}, {"ease", linear()}}));
    frame(999);
    // With 0.001 of the time left the tween is not bent from 99.9 towards the new end. It is
    // prepared again from the first start 0 and rendered at the same time: 200 * 0.999 = 199.8. No
    // frame follows, so updateTo itself must render.
    t->updateTo(Value(obj({{"x", 200}})));
    EXPECT_NEAR(num(o, "x"), 199.8, 1e-9);
}

// An overshooting ease can give a ratio of exactly 1 early; the continuation
// formula would divide by zero there.
TEST_F(FullTweenTest, UpdateToAtRatioOneIsGuarded) {
    auto o = obj({{"x", 0}});
    // Gives 1 whatever the time, so the ratio is already 1 half-way through.
    auto one =
        Function::make(1, [](std::span<const Value> a) { return Value(a[0].toNumber() < 1 ? 1.0 : 1.0); });
    auto t = FullTween::to(o, 1, obj({{"x", 100}, {"ease", Value(one)}}));
    frame(500);
    // The rest of the test means something only with this ratio, hence the assertion that stops
    // it.
    ASSERT_EQ(t->ratio, 1);
    t->updateTo(Value(obj({{"x", 200}})));
    EXPECT_EQ(num(o, "x"), 200);
    frame(100);
    EXPECT_TRUE(std::isfinite(num(o, "x")));
}

TEST_F(FullTweenTest, UpdateToWithResetDurationStartsOverFromNow) {
    auto o = obj({{"x", 0}});
    auto t = FullTween::to(o, 4, obj({{"x", 100}, {"ease", linear()}}));
    frame(2000);
    EXPECT_EQ(num(o, "x"), 50);
    // Passing true makes the present x the new start and begins the full 4 s again, so the 2 s
    // already run no longer count.
    t->updateTo(Value(obj({{"x", 150}})), true);
    frame(1000);
    EXPECT_EQ(num(o, "x"), 75); // a quarter of the way from 50 to 150
}

// A restart is a new start: however late its first frame comes (within the
// duration, at its end or long after), the target stands where that moment
// says, onStart runs again, and a swing that had ended or was cut off
// part-way makes no difference.
TEST_F(FullTweenTest, AResetUpdateLandsWhereItsFirstFrameSays) {
    struct Case {
        double before; // ms the earlier swing ran before the restart
        double late;   // ms until the restart's first frame
    } cases[] = {{600, 250}, {600, 500}, {600, 501}, {600, 2000}, {200, 250}, {200, 700}, {0, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.late));
        // The fixture resets the engine once per test, not per case. The spy is not cleared here,
        // which is why the starts are counted from the log's size before the restart.
        TweenEngine::reset();
        auto o = obj({{"x", 0}});
        auto vars = obj({{"x", 100}, {"ease", linear()}, {"onStart", logger("start")}});
        auto t = FullTween::to(o, 0.5, Value(vars));
        frame(c.before);
        const double from = num(o, "x");
        const size_t starts = log().size();
        // The settings object is changed in place, and invalidate makes the tween read its values
        // anew.
        vars->set("x", Value(-40));
        t->invalidate();
        if (t->_gc) t->_enabled(true, false); // a finished tween is back in its timeline first
        t->updateTo(Value(vars), true);
        frame(c.late);
        // For {200, 250} x stands at 40 and half of the 0.5 s passes: 40 - 80 * 0.5 = 0. Frames
        // later than 500 ms are capped at the full way, so x ends at -40.
        EXPECT_NEAR(num(o, "x"), from + (-40 - from) * std::min(1.0, c.late / 500), 1e-9);
        EXPECT_EQ(log().size(), starts + 1) << "onStart once per start";
    }
}

// As a needle follows each new reading: one tween invalidated and started over
// towards a new end, from wherever the target stands, over and over (at
// uneven times, as frames come).
TEST_F(FullTweenTest, StartedOverAndOverItFollowsEachEndAndAllocatesNothingOnceWarm) {
    auto o = obj({{"x", 0}});
    auto vars = obj({{"x", 100}, {"ease", linear()}});
    auto t = FullTween::to(o, 1, Value(vars));
    frame(500);
    EXPECT_EQ(num(o, "x"), 50);
    uint64_t before = 0;
    double from = 50;
    for (int reading = 0; reading < 6; ++reading) {
        // The first two readings are the warm-up. From here on the test's own set, frame and
        // EXPECT_NEAR calls lie within the counted stretch too, so adding something that allocates
        // to this loop can break the final check.
        if (reading == 2) before = testsupport::AllocationCounter::count();
        const double end = reading % 2 ? 20 : 80;
        vars->set("x", Value(end));
        t->invalidate();
        t->updateTo(Value(vars), true);
        const double ms = reading % 2 ? 400 : 200;
        frame(ms);
        // Reading 0 goes from 50 towards 80 for a fifth of the second and reaches 56; reading 1
        // then goes from 56 towards 20 for 400 ms and reaches 41.6.
        EXPECT_NEAR(num(o, "x"), from + (end - from) * ms / 1000, 1e-9) << reading;
        from = num(o, "x");
    }
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
}

} // namespace
} // namespace tween::test
