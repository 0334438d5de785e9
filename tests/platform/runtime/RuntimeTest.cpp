/*
 * Drives the main loop on a manual clock and checks the order and times at which it runs frames,
 * timers, pumps, start-up events and input. Most tests append a tag with the current getTimer()
 * value to a shared log, move the clock on, then compare the whole log, so both a missing and an
 * extra step fail. Nothing happens between calls that advance or run the loop, which makes the
 * expected milliseconds exact. The later tests cover how the loop ends, survives a throwing
 * listener and hands over to a nested runtime.
 */
#include "platform/Runtime.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/InvokeEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::events::Event;
using platform::lang::Function;
using platform::utils::getTimer;
using platform::utils::setTimeout;
using testing::ElementsAre;

namespace {

class RuntimeTest : public testing::Test {
  protected:
    test::ManualRuntime runtime;
    test::ListenerSpy spy;
    std::vector<std::string> log;

    void logFrames() {
        runtime.stage()->addEventListener(Event::ENTER_FRAME, Function::fromLambda([this] {
                                              log.push_back("frame@" + std::to_string(getTimer()));
                                          }));
    }
};

} // namespace

TEST_F(RuntimeTest, EnterFrameFollowsTheFrameRate) {
    logFrames();
    // At the default 60 frames a second, frame n falls on n * 1000 / 60 rounded down: 16, 33, 50.
    // The end of the span is included, so the frame due at exactly 100 runs in this call.
    runtime.advanceTime(100);
    EXPECT_THAT(
        log, ElementsAre("frame@0", "frame@16", "frame@33", "frame@50", "frame@66", "frame@83", "frame@100"));

    // A new rate counts from the last frame.
    log.clear();
    runtime.stage()->setFrameRate(20);
    // The last frame ran at 100 and the period is now 50 ms, which puts the next ones at 150 and
    // 200.
    runtime.advanceTime(100);
    EXPECT_THAT(log, ElementsAre("frame@150", "frame@200"));
    // Seven frames at the old rate and two at the new one; changing the rate does not restart the
    // count.
    EXPECT_EQ(runtime.frameCount(), 9u);
}

TEST_F(RuntimeTest, FramesAndTimersInterleaveByTime) {
    logFrames();
    setTimeout([&] { log.push_back("timer@" + std::to_string(getTimer())); }, 20);
    runtime.advanceTime(34);
    EXPECT_THAT(log, ElementsAre("frame@0", "frame@16", "timer@20", "frame@33"));
}

TEST_F(RuntimeTest, AdvanceToNextFrameStepsOneFrame) {
    logFrames();
    runtime.advanceToNextFrame();
    runtime.advanceToNextFrame();
    runtime.advanceToNextFrame();
    EXPECT_THAT(log, ElementsAre("frame@0", "frame@16", "frame@33"));
    EXPECT_EQ(runtime.frameCount(), 3u);
}

TEST_F(RuntimeTest, StartSendsResizeActivateAndInvokeBeforeTheFirstFrame) {
    auto app = platform::desktop::NativeApplication::nativeApplication();
    auto stage = runtime.stage();
    stage->addEventListener(Event::RESIZE, spy.listener("resize"));
    stage->addEventListener(Event::ACTIVATE, spy.listener("activate"));
    stage->addEventListener(Event::ENTER_FRAME, spy.listener("enterFrame"));
    auto invoke = spy.listener("invoke");
    // The application comes from a static accessor and not from the fixture, so the listener is
    // removed by hand below, before the spy it reports to is destroyed.
    app->addEventListener(platform::events::InvokeEvent::INVOKE, invoke);
    runtime.advanceToNextFrame();
    app->removeEventListener(platform::events::InvokeEvent::INVOKE, invoke);
    EXPECT_THAT(spy.tags(), ElementsAre("resize", "activate", "invoke", "enterFrame"));
    EXPECT_EQ(stage->stageWidth(), 1024);
    EXPECT_EQ(stage->stageHeight(), 768);
}

TEST_F(RuntimeTest, InvokeCarriesTheArguments) {
    platform::Runtime::Options options;
    options.manualClock = true;
    options.arguments = {"one", "two"};
    // A second runtime beside the fixture's. Being the newer one it is current, and its first turn
    // sends the invoke event with these arguments.
    platform::Runtime withArgs(options);
    std::vector<std::string> seen;
    auto app = platform::desktop::NativeApplication::nativeApplication();
    auto listener = Function::fromLambda([&](std::shared_ptr<platform::events::InvokeEvent> e) {
        for (uint32_t i = 0; i < e->arguments()->length(); ++i)
            seen.push_back(e->arguments()->get(i).toString());
    });
    app->addEventListener(platform::events::InvokeEvent::INVOKE, listener);
    withArgs.runOnce();
    app->removeEventListener(platform::events::InvokeEvent::INVOKE, listener);
    EXPECT_THAT(seen, ElementsAre("one", "two"));
}

TEST_F(RuntimeTest, ExitEndsRunWithTheCode) {
    logFrames();
    // The exit falls between the frames at 33 and 50, so frame@33 has to be the last entry in the
    // log.
    setTimeout([] { platform::desktop::NativeApplication::nativeApplication()->exit(3); }, 40);
    EXPECT_EQ(runtime.run(), 3);
    EXPECT_TRUE(runtime.exiting());
    EXPECT_EQ(log.back(), "frame@33");
}

TEST_F(RuntimeTest, RunStopsAfterTheFramesAsked) {
    logFrames();
    // The number counts frames for this call, not since the start: two and then one more give
    // three in total, and the clock carries on from where the first call left it.
    runtime.run(2);
    runtime.run(1);
    EXPECT_THAT(log, ElementsAre("frame@0", "frame@16", "frame@33"));
}

TEST_F(RuntimeTest, ErrorInEnterFrameDoesNotStopTheLoop) {
    logFrames();
    // Priority -1 puts the throwing listener behind the logging one. The entry at 16 proves that
    // the throw at 0 did not end the loop; the message goes to stderr instead.
    runtime.stage()->addEventListener(Event::ENTER_FRAME,
                                      Function::fromLambda([] { throw std::runtime_error("x"); }), false, -1);
    testing::internal::CaptureStderr();
    runtime.advanceTime(20);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("x"));
    EXPECT_THAT(log, ElementsAre("frame@0", "frame@16"));
}

TEST_F(RuntimeTest, PumpsRunEveryTurnAfterTimersAndMayRemoveThemselves) {
    uint32_t id = 0;
    setTimeout([&] { log.push_back("timer"); }, 1);
    // The pump captures id by reference, because the value is known only once addPump has
    // returned. It runs at 0 and, after the timer, at 1, where it removes itself, so the 20 ms
    // that follow add no entry.
    id = runtime.addPump([&] {
        log.push_back("pump@" + std::to_string(getTimer()));
        if (getTimer() >= 1) runtime.removePump(id);
        return false;
    });
    runtime.advanceTime(1);
    runtime.advanceTime(20);
    EXPECT_THAT(log, ElementsAre("pump@0", "timer", "pump@1"));
}

TEST_F(RuntimeTest, TheNewestRuntimeIsCurrentUntilItEnds) {
    EXPECT_EQ(&platform::Runtime::current(), &runtime);
    {
        // The scope ends the inner runtime while the outer one lives on, which must make the outer
        // one current again.
        test::ManualRuntime inner;
        EXPECT_EQ(&platform::Runtime::current(), &inner);
    }
    EXPECT_EQ(&platform::Runtime::current(), &runtime);
}

TEST_F(RuntimeTest, InputFiltersSeeInputBeforeTheStage) {
    runtime.runOnce();
    runtime.stage()->addEventListener("keyDown", spy.listener("stage"));
    bool take = true;
    // Returning true consumes the event, returning false lets it go on to the stage.
    uint32_t id = runtime.addInputFilter([&](const SDL_Event& e) {
        log.push_back(e.type == SDL_TEXTINPUT ? std::string("text:") + e.text.text : "key");
        return take;
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "电");
    runtime.handleEvent(key);
    runtime.handleEvent(text);
    take = false;
    runtime.handleEvent(key);
    runtime.removeInputFilter(id);
    runtime.handleEvent(key);
    // The filter logs the two events it takes and the key it lets through. The stage sees that key
    // and the one sent after the filter was removed, hence a count of 2.
    EXPECT_THAT(log, ElementsAre("key", "text:电", "key"));
    EXPECT_EQ(spy.count("stage"), 2u);
}
