/*
 * Runs a SceneDriver against a recording context and checks how it obtains that context, sizes the
 * back buffer and reacts to errors. The fixture creates the driver with make() or ready();
 * host.runPending() and the runtime's advance calls then move it on, since context answers,
 * retries and view port changes take effect in later turns. Results are read from the driver, from
 * the recorded calls and from the list of attempted profiles. Clearing the recorded calls before a
 * step limits the next check to that step.
 */
#include "scene/core/DriverFixture.h"

#include "platform/display/Sprite.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/text/TextField.h"
#include "scene/display/Quad.h"
#include "support/TraceOn.h"

#include <set>

using drivertest::DriverTest;
using platform::geom::Rectangle;
using platform::lang::Value;
using scene::core::SceneDriver;

namespace {

// The stage x values that the last draw maps to the left and right clip edges.
std::pair<double, double> projectedEdges(drivertest::RecordingContext3D& context) {
    // Clip x is a * x + tx, so the edges -1 and 1 are solved for x. With a = 2 / 1024 and tx =
    // -1.1953125 the result is 100 and 1124. With no call recorded, NAN makes any EXPECT_NEAR
    // fail.
    const auto* call = context.last("setProgramConstantsFromMatrix");
    if (!call) return {NAN, NAN};
    const auto& raw = call->args[2].asArray();
    const double a = raw->get(0).toNumber(), tx = raw->get(12).toNumber();
    return {(-1 - tx) / a, (1 - tx) / a};
}

} // namespace

TEST_F(DriverTest, ProfilesAreTriedInTurnUntilOneWorks) {
    struct Case {
        const char* what;
        Value profile;
        std::set<std::string> supported;
        std::vector<std::string> attempts;
        const char* profileInUse;
        const char* fatalText;
    } cases[] = {
        {"auto without the extended profile",
         Value("auto"),
         {"baseline", "baselineConstrained"},
         {"baselineExtended", "baseline"},
         "baseline",
         nullptr},
        {"auto on a device without any",
         Value("auto"),
         {},
         {"baselineExtended", "baseline", "baselineConstrained"},
         "",
         "Context3D not available! Possible reasons: wrong renderMode or missing device support."},
        {"one profile has no fallback",
         Value("baselineExtended"),
         {"baseline"},
         {"baselineExtended"},
         "",
         "Context3D not available! Possible reasons: wrong renderMode or missing device support."},
        {"a list",
         Value(platform::lang::Array::make({Value("baselineExtended"), Value("baseline")})),
         {"baseline"},
         {"baselineExtended", "baseline"},
         "baseline",
         nullptr},
    };
    for (Case& c : cases) {
        driver.reset();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        attempts.clear();
        supports = [&c](std::string_view p) { return c.supported.contains(std::string(p)); };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        make(c.profile);
        // A refused profile is followed by the next one from a timer, so each turn first delivers
        // the pending answer and then lets time pass. Four turns cover the longest case, which has
        // three attempts.
        for (int i = 0; i < 4; ++i) {
            host.runPending();
            runtime.advanceTime(1);
        }
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // The order counts as well: in the first case "baselineConstrained" is supported but not
        // requested, because "baseline" has already worked.
        EXPECT_EQ(attempts, c.attempts) << c.what;
        EXPECT_EQ(driver->profile(), c.profileInUse) << c.what;
        ASSERT_EQ(driver->fatalErrors().size(), c.fatalText ? 1u : 0u) << c.what;
        if (c.fatalText) {
            EXPECT_EQ(driver->fatalErrors()[0]->text(), c.fatalText) << c.what;
        }
        // The driver takes its candidates out of the caller's own array, including the one that
        // works, so a list cannot be passed a second time.
        if (c.profile.isArray()) {
            EXPECT_EQ(c.profile.asArray()->length(), 0u) << c.what;
        }
    }
}

TEST_F(DriverTest, ARetriedRequestThatThrowsReachesTheLoopsErrorPath) {
    std::vector<std::string> uncaught;
    auto listener =
        platform::lang::Function::fromLambda([&](const std::shared_ptr<platform::events::Event>& e) {
            auto& event = static_cast<platform::events::UncaughtErrorEvent&>(*e);
            uncaught.push_back(event.error().toString());
            event.preventDefault();
        });
    runtime.uncaughtErrorEvents()->addEventListener("uncaughtError", listener);
    // Neither is a profile: the first attempt throws in the constructor and is
    // retried; the second throws from the timer with nothing left to try.
    make(Value(platform::lang::Array::make({Value("fastest"), Value("faster")})));
    // The first error stays inside the driver because another profile is left; only the last one
    // may reach the listener.
    EXPECT_TRUE(uncaught.empty());
    runtime.advanceTime(1);
    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_NE(uncaught[0].find("\"faster\""), std::string::npos) << uncaught[0];
    EXPECT_EQ(driver->context3D(), nullptr);
}

TEST_F(DriverTest, SurfaceErrorsAreShownAndALostContextIsFatalWithoutHandling) {
    test::TraceOn traceOn;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ready();
    // An error from the surface after start-up is shown as text but does not stop the driver,
    // unlike the lost context below.
    stage3D->dispatchEvent(
        std::make_shared<platform::events::ErrorEvent>("error", false, false, "boom", 1234));
    EXPECT_TRUE(driver->isStarted());
    auto first = driver->context3D();

    stage3D->simulateContextLoss();
    host.runPending();
    const std::string trace = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(
        trace.find("[SceneDriver] The device context was lost. Enable 'SceneDriver.handleLostContext' to "
                   "avoid this error.\n"),
        std::string::npos);
    EXPECT_FALSE(driver->isStarted());
    // The driver keeps the lost context and asks for no new one, as handling is off.
    EXPECT_EQ(driver->context3D(), first);
    ASSERT_EQ(driver->fatalErrors().size(), 2u);
    EXPECT_EQ(driver->fatalErrors()[0]->text(), "Stage3D error: boom");
    const auto& fatal = *driver->fatalErrors()[1];
    EXPECT_EQ(fatal.text(), "Fatal error: The application lost the device context!");
    // The text takes three quarters of the stage width, 768 of 1024, which centres it at x = (1024
    // - 768) / 2 = 128.
    EXPECT_DOUBLE_EQ(fatal.width(), 1024 * 0.75);
    EXPECT_DOUBLE_EQ(fatal.x(), (1024 - fatal.width()) / 2);
    EXPECT_DOUBLE_EQ(fatal.y(), (768 - fatal.height()) / 2);
    EXPECT_EQ(fatal.backgroundColor(), 0x440000u);

    const int presented = host.presented();
    runtime.advanceToNextFrame();
    EXPECT_EQ(host.presented(), presented);
}

TEST_F(DriverTest, TheViewPortPlacesTheSurfaceAndShowsTheStagePartInside) {
    testing::internal::CaptureStdout();
    // This view port reaches past the 1024 x 768 window on the left, right and bottom. The stage
    // keeps the full 1200 width, while the back buffer is cut to the visible part and its surface
    // starts at 0.
    ready("baseline", std::make_shared<Rectangle>(-100, 0, 1200, 800));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver->stage()->stageWidth(), 1200);
    EXPECT_EQ(backBuffers(), (std::vector<std::pair<int, int>>{{1024, 768}}));
    EXPECT_EQ(driver->backBufferWidth(), 1024);
    EXPECT_EQ(driver->backBufferHeight(), 768);
    EXPECT_EQ(stage3D->x(), 0);
    driver->stage()->addChild(std::make_shared<scene::display::Quad>(10, 10));
    runtime.advanceToNextFrame();
    // The view port begins 100 to the left of the window, so the window's left edge shows stage x
    // 100 and its right edge 100 + 1024 = 1124.
    const auto [left, right] = projectedEdges(context());
    EXPECT_NEAR(left, 100, 1e-9);
    EXPECT_NEAR(right, 1124, 1e-9);

    // Changed in place: applied at the next rendered frame, and only then.
    driver->viewPort().setTo(100, 50, 800, 600);
    EXPECT_EQ(stage3D->x(), 0);
    context().clearCalls();
    runtime.advanceToNextFrame();
    EXPECT_EQ(backBuffers(), (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_EQ(stage3D->x(), 100);
    EXPECT_EQ(stage3D->y(), 50);
    EXPECT_EQ(driver->nativeOverlay()->x(), 100);
    // The stage is still 1200 wide, so the overlay shrinks to 800 / 1200 to stay aligned with it.
    EXPECT_DOUBLE_EQ(driver->nativeOverlay()->scaleX(), 800.0 / 1200);
    // The view port now equals the one last applied, so a further frame must not configure the
    // buffer again.
    context().clearCalls();
    runtime.advanceToNextFrame();
    EXPECT_TRUE(backBuffers().empty());

    driver->setAntiAliasing(2);
    EXPECT_EQ(context().last("configureBackBuffer")->args[2].toInt32(), 2);
    context().clearCalls();
    driver->setAntiAliasing(2);
    EXPECT_TRUE(backBuffers().empty());
}

TEST_F(DriverTest, TheConstrainedProfileConfiguresASmallBufferFirst) {
    testing::internal::CaptureStdout();
    ready("baselineConstrained");
    testing::internal::GetCapturedStdout();
    // The small buffer comes before the real size each time, at start-up and again after the view
    // port changes below.
    EXPECT_EQ(backBuffers(), (std::vector<std::pair<int, int>>{{32, 32}, {1024, 768}}));
    context().clearCalls();
    driver->setViewPort({0, 0, 512, 384});
    runtime.advanceToNextFrame();
    EXPECT_EQ(backBuffers(), (std::vector<std::pair<int, int>>{{32, 32}, {512, 384}}));
}

TEST_F(DriverTest, TheContentScaleFactorFollowsViewPortAndDensity) {
    runtime.stage()->setSize(1024, 768, 2);
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    driver->setViewPort({0, 0, 2048, 1536});
    // The factor is view port width over stage width, 2048 / 1024 = 2. High resolution support
    // multiplies it by the density of 2, giving 4.
    EXPECT_EQ(driver->scaleFactor(), 2.0);
    driver->setSupportHighResolutions(true);
    EXPECT_EQ(driver->scaleFactor(), 4.0);
    EXPECT_EQ(SceneDriver::contentScaleFactor(), 4.0);
    EXPECT_TRUE(context().last("configureBackBuffer")->args[4].toBoolean());
}

TEST_F(DriverTest, ASharedContextIsDrivenByItsOwner) {
    // The context exists before the driver is made, and that is what makes the driver treat it as
    // shared.
    stage3D->requestContext3D();
    host.runPending();
    make(Value("baseline"));
    EXPECT_TRUE(driver->shareContext());
    EXPECT_EQ(driver->root(), nullptr); // after construction has returned
    testing::internal::CaptureStdout();
    runtime.advanceTime(1);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(driver->root(), nullptr);
    EXPECT_EQ(attempts.size(), 1u); // only the owner's request
    driver->start();
    context().clearCalls();
    runtime.advanceToNextFrame();
    // Even when started, a driver on a shared context leaves the loop's frames alone; its owner
    // has to call nextFrame().
    EXPECT_TRUE(context().calls().empty());

    driver->stage()->addChild(std::make_shared<scene::display::Quad>(10, 10));
    driver->setViewPort({0, 0, 512, 384});
    context().configureBackBuffer(512, 384, 0, false); // the owner's part
    context().clearCalls();
    driver->nextFrame();
    EXPECT_EQ(context().count("drawTriangles"), 1);
    for (const char* call : {"clear", "present", "configureBackBuffer"})
        EXPECT_EQ(context().count(call), 0) << call;
    // Disposing the driver must leave the context usable, since it belongs to the owner.
    driver->dispose();
    EXPECT_NE(context().driverInfo(), "Disposed");
}

TEST_F(DriverTest, ClassSwitchesAreSetBeforeTheFirstInstance) {
    SceneDriver::setHandleLostContext(true);
    SceneDriver::setMultitouchEnabled(true);
    make();
    // Once an instance exists the setters throw, and the checks below show that a refused call
    // leaves the old value in place.
    EXPECT_THROW(SceneDriver::setHandleLostContext(false), platform::lang::IllegalOperationError);
    EXPECT_THROW(SceneDriver::setMultitouchEnabled(false), platform::lang::IllegalOperationError);
    EXPECT_TRUE(SceneDriver::handleLostContext());
    EXPECT_TRUE(SceneDriver::multitouchEnabled());
}
