/*
 * Runs timer callbacks on a clock that the tests move by hand, checking their order, cancellation,
 * repetition, arguments and the fate of errors they throw. Callbacks wait until advanceTime moves
 * the fixture's clock and then run inside that call, so a test schedules first, advances next and
 * compares last. Most tests collect what fired in the fixture's shared log, often with the time at
 * which it fired.
 */
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::utils;
using platform::lang::Function;
using platform::lang::Value;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class TimersTest : public testing::Test {
  protected:
    test::ManualRuntime runtime;
    std::vector<std::string> log;

    // The time is read when the callback runs, not when note() is called, so "b@10" records the
    // moment of firing. The name is copied, but the log is reached through the fixture, which must
    // outlive the timer.
    std::function<void()> note(std::string name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(getTimer())); };
    }
};

} // namespace

TEST_F(TimersTest, DueTimersRunInDueOrderAtTheirOwnTime) {
    setTimeout(note("a"), 30);
    setTimeout(note("b"), 10);
    setTimeout(note("c"), 10);
    setInterval(note("d"), 15);
    // The clock stops at each due time on the way instead of jumping to 45, and the end of the
    // span is included: d fires at 15, 30 and 45.
    runtime.advanceTime(45);
    // Same due time: the one scheduled first (the interval's second beat was
    // scheduled after "a").
    EXPECT_THAT(log, ElementsAre("b@10", "c@10", "d@15", "a@30", "d@30", "d@45"));
    EXPECT_EQ(getTimer(), 45);
}

TEST_F(TimersTest, IdsAreNeverZeroAndClearingZeroOrStaleIdsIsHarmless) {
    uint32_t a = setTimeout(note("a"), 5);
    uint32_t b = setInterval(note("b"), 5);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    clearTimeout(0);
    clearTimeout(b + 100);
    clearInterval(b);
    clearInterval(b); // stale now
    // Twelve milliseconds would hold two beats of the interval, at 5 and 10, so a lone "a@5"
    // proves it was cleared.
    runtime.advanceTime(12);
    EXPECT_THAT(log, ElementsAre("a@5"));
}

TEST_F(TimersTest, ClearingInsideACallbackStopsTimersDueInTheSameTurn) {
    // Captured by reference because the first callback is scheduled before these ids exist; both
    // are filled in before the clock moves.
    uint32_t later = 0, interval = 0;
    setTimeout(
        [&] {
            log.push_back("first");
            clearTimeout(later);
            clearInterval(interval);
        },
        10);
    later = setTimeout(note("later"), 10);
    interval = setInterval(note("interval"), 10);
    runtime.advanceTime(50);
    EXPECT_THAT(log, ElementsAre("first"));
}

TEST_F(TimersTest, IntervalRepeatsUntilItClearsItself) {
    int beats = 0;
    uint32_t id = 0;
    id = setInterval(
        [&] {
            log.push_back(std::to_string(getTimer()));
            if (++beats == 3) clearInterval(id);
        },
        1000.0 / 60);
    runtime.advanceTime(1000);
    // Beats fall due at 16.67, 33.33 and 50, and getTimer() shows whole milliseconds. The fraction
    // carries over: steps of 16 would give 16, 32, 48.
    EXPECT_THAT(log, ElementsAre("16", "33", "50"));
}

TEST_F(TimersTest, ZeroDelayWaitsOneMillisecondSoASelfReschedulingTimeoutCannotStall) {
    // The lambda refers to this variable to schedule itself again, so it must stay alive while
    // time advances.
    std::function<void()> again = [&] {
        log.push_back(std::to_string(getTimer()));
        if (log.size() < 3) setTimeout(again, 0);
    };
    setTimeout(again, 0);
    runtime.advanceTime(10);
    EXPECT_THAT(log, ElementsAre("1", "2", "3"));
}

TEST_F(TimersTest, ClosureReceivesItsArguments) {
    std::vector<Value> seen;
    auto closure = Function::fromLambda([&](Value a, Value b) { seen = {a, b}; });
    setTimeout(closure, 1, {Value(7), Value("x")});
    runtime.advanceTime(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].toInt32(), 7);
    EXPECT_EQ(seen[1].toString(), "x");
}

TEST_F(TimersTest, EscapingErrorReachesTheUncaughtErrorPathAndTheNextTimerStillFires) {
    test::ListenerSpy spy;
    runtime.uncaughtErrorEvents()->addEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    spy.listener("uncaught"));
    setTimeout([] { throw platform::lang::ArgumentError("bad thing", 2004); }, 5);
    setTimeout(note("next"), 5);
    // Capturing starts before the clock moves, since the report is printed during advanceTime.
    testing::internal::CaptureStderr();
    runtime.advanceTime(5);
    std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_THAT(log, ElementsAre("next@5"));
    ASSERT_EQ(spy.count("uncaught"), 1u);
    auto event = spy.calls()[0].args[0].asNative<platform::events::UncaughtErrorEvent>();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->error().toString(), "ArgumentError: bad thing");
    try {
        // The event carries an exception pointer; rethrowing it shows that the concrete type and
        // its id survived.
        std::rethrow_exception(event->exception());
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2004);
    }
    // Nobody prevented the default: the text goes to standard error.
    EXPECT_THAT(printed, HasSubstr("ArgumentError: bad thing"));
}

TEST_F(TimersTest, PreventedUncaughtErrorIsNotPrinted) {
    runtime.uncaughtErrorEvents()->addEventListener(
        platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
        Function::fromLambda(
            [](std::shared_ptr<platform::events::UncaughtErrorEvent> e) { e->preventDefault(); }));
    // A plain standard exception takes the same path as the platform's own errors.
    setTimeout([] { throw std::runtime_error("quiet"); }, 1);
    testing::internal::CaptureStderr();
    runtime.advanceTime(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
