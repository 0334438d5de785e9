#include "tween/TweenFixture.h"

#include "platform/display/Shape.h"

namespace tween::test {
namespace {

// The engine as the runtime's loop drives it, with no direct calls.
class TickerTest : public TweenFixture {};

TEST_F(TickerTest, FramesOfTheRuntimeDriveTweensThenTick) {
    auto o = obj({{"x", 0}});
    BasicTween::to(o, 0.5,
                   obj({{"x", 10}, {"onUpdate", logger("update")}, {"onComplete", logger("complete")}}));
    auto tick = spy.listener("tick", 0);
    core::Animation::ticker()->addEventListener("tick", tick);
    runtime.advanceToNextFrame();
    EXPECT_EQ(log(), (std::vector<std::string>{"update", "tick"}));
    runtime.advanceTime(1000);
    EXPECT_EQ(num(o, "x"), 10);
    EXPECT_EQ(spy.count("complete"), 1u);
    EXPECT_EQ(core::Animation::_rootFrame, static_cast<double>(runtime.frameCount()));
}

TEST_F(TickerTest, GarbagePassFollowsTheFrameUpdateEverySixtiethFrame) {
    auto o = obj({{"x", 0}});
    BasicTween::to(o, 0.01, obj({{"x", 1}}));
    while (core::Animation::_rootFrame < 59)
        runtime.advanceToNextFrame();
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 1u);
    runtime.advanceToNextFrame();
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 0u);
}

TEST_F(TickerTest, ThrowingCallbackGoesToTheUncaughtErrorPathAndTheLoopGoesOn) {
    auto thrower =
        Function::make(0, [](std::span<const Value>) -> Value { throw platform::lang::Error("bad start"); });
    auto o = obj({{"x", 0}});
    BasicTween::to(o, 0.1, obj({{"x", 1}, {"onStart", Value(thrower)}}));
    runtime.advanceTime(500);
    EXPECT_EQ(errors, std::vector<std::string>{"bad start"});
    EXPECT_EQ(num(o, "x"), 1);
}

// A "tick" listener is user code like any callback: its error is reported, and
// the rest of the frame (the garbage pass, the stage's later listeners such as
// the scene graph's render) still runs.
TEST_F(TickerTest, ThrowingTickListenerCostsTheFrameNothingElse) {
    auto o = obj({{"x", 0}});
    BasicTween::to(o, 0.01, obj({{"x", 1}}));
    core::Animation::ticker()->addEventListener("tick", spy.listener("tick", 0, [](auto) {
        if (core::Animation::_rootFrame == 60) throw platform::lang::Error("bad tick");
    }));
    auto afterTweens = spy.listener("stage", 0);
    runtime.nativeStage().addEventListener(platform::events::Event::ENTER_FRAME, afterTweens);
    while (core::Animation::_rootFrame < 60)
        runtime.advanceToNextFrame();
    EXPECT_EQ(errors, std::vector<std::string>{"bad tick"});
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 0u);
    EXPECT_EQ(spy.count("stage"), 60u);
}

} // namespace
} // namespace tween::test
