/*
 * Drives a timer by starting it, moving the runtime's clock with advanceTime and checking which
 * events its listeners recorded. The spy keeps both event kinds in one list of tags, so the tests
 * can check order as well as number. Later tests change, stop or destroy the timer between beats
 * or from inside its own listener.
 */
#include "platform/utils/Timer.h"

#include "platform/events/TimerEvent.h"
#include "platform/lang/Error.h"
#include "platform/utils/Timing.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::events::TimerEvent;
using platform::utils::Timer;
using testing::ElementsAre;

namespace {

class TimerTest : public testing::Test {
  protected:
    test::ManualRuntime runtime;
    test::ListenerSpy spy;

    std::shared_ptr<Timer> makeTimer(double delay, int repeat) {
        auto t = std::make_shared<Timer>(delay, repeat);
        t->addEventListener(TimerEvent::TIMER, spy.listener("timer"));
        t->addEventListener(TimerEvent::TIMER_COMPLETE, spy.listener("complete"));
        return t;
    }
};

} // namespace

TEST_F(TimerTest, RepeatCountEndsWithTimerComplete) {
    auto t = makeTimer(10, 3);
    t->start();
    EXPECT_TRUE(t->running());
    // Beats fall at 10, 20 and 30; the remaining 70 must add nothing.
    runtime.advanceTime(100);
    EXPECT_THAT(spy.tags(), ElementsAre("timer", "timer", "timer", "complete"));
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_FALSE(t->running());

    // Started again without reset, the count is already reached: one beat ends it.
    spy.clear();
    t->start();
    runtime.advanceTime(10);
    EXPECT_THAT(spy.tags(), ElementsAre("timer", "complete"));
    // The count goes on from 3 to 4, past the repeat count of 3, which completes the timer at
    // once.
    EXPECT_EQ(t->currentCount(), 4);
}

TEST_F(TimerTest, ZeroRepeatCountRunsUntilStopped) {
    auto t = makeTimer(100, 0);
    t->start();
    runtime.advanceTime(1000);
    // The beat due exactly at 1000 is included.
    EXPECT_EQ(spy.count("timer"), 10u);
    EXPECT_EQ(spy.count("complete"), 0u);
    t->stop();
    runtime.advanceTime(1000);
    EXPECT_EQ(spy.count("timer"), 10u);
}

TEST_F(TimerTest, ResetRewindsSoStartCountsTheWholeDelayAgain) {
    auto t = makeTimer(100, 1);
    t->start();
    runtime.advanceTime(60);
    // Drops the 60 already waited. Otherwise the beat would come 40 after the second start, inside
    // the next advance.
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    runtime.advanceTime(60);
    EXPECT_EQ(spy.count("timer"), 0u);
    runtime.advanceTime(40);
    EXPECT_THAT(spy.tags(), ElementsAre("timer", "complete"));
}

TEST_F(TimerTest, DelaySetWhileRunningCountsFromNow) {
    auto t = makeTimer(100, 0);
    std::vector<int> at;
    t->addEventListener(TimerEvent::TIMER, platform::lang::Function::fromLambda(
                                               [&] { at.push_back(platform::utils::getTimer()); }));
    t->start();
    runtime.advanceTime(50);
    t->setDelay(30);
    runtime.advanceTime(70);
    // The new delay runs from 50, giving 80 and 110; the next beat, at 140, lies beyond the end at
    // 120.
    EXPECT_THAT(at, ElementsAre(80, 110));
    EXPECT_THROW(t->setDelay(-1), platform::lang::RangeError);
    EXPECT_THROW(Timer(std::numeric_limits<double>::infinity()), platform::lang::RangeError);
}

TEST_F(TimerTest, StoppedInsideTimerSendsNoComplete) {
    auto t = std::make_shared<Timer>(10, 1);
    // With a repeat count of 1 this beat is also the last, so stopping here must suppress the
    // completion that would follow.
    t->addEventListener(TimerEvent::TIMER, spy.listener("timer", 1, [&](auto) { t->stop(); }));
    t->addEventListener(TimerEvent::TIMER_COMPLETE, spy.listener("complete"));
    t->start();
    runtime.advanceTime(50);
    EXPECT_THAT(spy.tags(), ElementsAre("timer"));
}

TEST_F(TimerTest, DestroyedTimerNeverFires) {
    auto t = makeTimer(10, 0);
    t->start();
    // This resets the shared pointer, not the timer: it drops the only owner while a beat is
    // pending.
    t.reset();
    runtime.advanceTime(50);
    EXPECT_TRUE(spy.calls().empty());
}

TEST_F(TimerTest, ListenerDroppingTheLastOwnerIsSafe) {
    auto t = std::make_shared<Timer>(10, 2);
    // Captures t by reference; a copy held by the listener would keep the timer alive. The timer
    // loses its owner during its own dispatch, and the second of its two beats must not come.
    t->addEventListener(TimerEvent::TIMER, spy.listener("timer", 1, [&](auto) { t.reset(); }));
    t->start();
    runtime.advanceTime(50);
    EXPECT_THAT(spy.tags(), ElementsAre("timer"));
}
