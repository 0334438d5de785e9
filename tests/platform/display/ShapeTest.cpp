/*
 * Checks that a shape on no display list still hears enterFrame, and hears it ahead of a stage
 * listener that was added earlier. Frames are advanced by hand, so each step gives one known round
 * of calls.
 */
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

namespace {

TEST(Shape, ReceivesEveryFrameOffTheDisplayListAndBeforeTheStagesListeners) {
    test::ManualRuntime runtime;
    test::ListenerSpy spy;
    auto stageListener = spy.listener("stage");
    runtime.stage()->addEventListener("enterFrame", stageListener);
    auto shape = std::make_shared<platform::display::Shape>();
    auto shapeListener = spy.listener("shape");
    shape->addEventListener("enterFrame", shapeListener);
    runtime.advanceToNextFrame();
    runtime.advanceToNextFrame();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"shape", "stage", "shape", "stage"}));
    EXPECT_EQ(spy.calls()[0].eventType, "enterFrame");

    spy.clear();
    // This was the shape's last owner, so its listener goes with it.
    shape.reset();
    runtime.advanceToNextFrame();
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"stage"});
}

} // namespace
