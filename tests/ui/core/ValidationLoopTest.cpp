/*
 * Runs a scene driver on a hand-stepped runtime to see what happens when a control throws while
 * drawing. The error must come out as one uncaught-error event, and later frames must still draw.
 * A second control beside the failing one shows that its own validation is not lost.
 */
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/RecordingContext3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Error.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "support/ManualRuntime.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

// A control whose draw throws, on a started driver of a manual runtime: the error
// reaches the loop's uncaught-error path, and the interface goes on drawing.
TEST(ValidationLoop, AnErrorEscapingADrawReachesTheLoopAndDrawingGoesOn) {
    test::ManualRuntime runtime;
    // The factory supplies a recording context, so the driver gets a 3D context without real
    // graphics hardware.
    platform::display3d::ManualStage3DHost host(
        [](std::string_view profile, platform::display3d::Stage3DHost& h) {
            return platform::display3d::RecordingContext3D::create(std::string(profile), &h);
        });
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    auto driver =
        std::make_shared<scene::core::SceneDriver>(&scene_test::emptyRootClass(), runtime.stage(), nullptr,
                                                   stage3D, "auto", platform::lang::Value("baseline"));
    // Lets the host carry out its waiting work before the driver is started.
    host.runPending();
    driver->start();

    std::vector<std::string> uncaught;
    runtime.uncaughtErrorEvents()->addEventListener(
        "uncaughtError",
        platform::lang::Function::fromLambda([&](const std::shared_ptr<platform::events::Event>& e) {
            auto& event = static_cast<platform::events::UncaughtErrorEvent&>(*e);
            uncaught.push_back(event.error().toString());
            // Marks the error as handled, so the default treatment of an uncaught error does not
            // follow.
            event.preventDefault();
        }));

    std::vector<std::string> log;
    auto failing = ui_test::TestControl::make("failing", &log);
    auto sibling = ui_test::TestControl::make("sibling", &log);
    // Captured by reference, so clearing it later makes the same hook succeed.
    bool fail = true;
    failing->onDraw = [&](ui_test::TestControl&) {
        if (fail) throw platform::lang::Error("draw failed");
    };
    driver->stage()->addChild(failing);
    driver->stage()->addChild(sibling);

    runtime.advanceToNextFrame();
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_NE(uncaught[0].find("draw failed"), std::string::npos) << uncaught[0];

    fail = false;
    // Raises a new flag so that the control is drawn again in the next frame.
    failing->invalidate("data");
    runtime.advanceToNextFrame();
    EXPECT_EQ(uncaught.size(), 1u);
    // The throwing draw counts too, so the failing control has two. The sibling drew once over
    // both frames, as nothing invalidated it again.
    EXPECT_EQ(failing->draws, 2);
    EXPECT_EQ(sibling->draws, 1);

    driver.reset();
    // Disposes of any driver still current, so that none is carried into the next test.
    while (scene::core::SceneDriver::current())
        scene::core::SceneDriver::current()->dispose();
}

} // namespace
