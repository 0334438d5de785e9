/*
 * Checks how a Stage3D answers requests for a context and how it recovers from a lost one. A
 * request only queues work on the host; the context, or an error event, arrives when the test
 * calls runPending, so the checks before and after that call pin down the timing. Bad arguments
 * are the exception and throw from the request itself. Most tests use a manual host with a
 * recording context, while the loss test needs a real OpenGL ES context because it draws with the
 * replacement.
 */
#include "GpuTestKit.h"

#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/RecordingContext3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/display3D/Texture.h"
#include "platform/events/ErrorEvent.h"
#include "platform/lang/Error.h"
#include "support/ListenerSpy.h"

using namespace gputest;
using platform::events::ErrorEvent;

TEST(Stage3D, AnswersARequestOnALaterTurn) {
    ManualStage3DHost host;
    auto stage = std::make_shared<Stage3D>(host);
    test::ListenerSpy spy;
    stage->addEventListener("context3DCreate", spy.listener("create"));
    stage->requestContext3D("auto", "baselineExtended");
    EXPECT_EQ(stage->context3D(), nullptr);
    EXPECT_EQ(spy.count("create"), 0u);
    host.runPending();
    ASSERT_EQ(spy.count("create"), 1u);
    ASSERT_NE(stage->context3D(), nullptr);
    EXPECT_EQ(stage->context3D()->profile(), "baselineExtended");
    EXPECT_EQ(stage->context3D()->driverInfo(), "Recording (no GPU)");
}

TEST(Stage3D, BadArgumentsThrowAtOnce) {
    ManualStage3DHost host;
    auto stage = std::make_shared<Stage3D>(host);
    EXPECT_THROW(stage->requestContext3D("auto", "ultra"), platform::lang::ArgumentError);
    EXPECT_THROW(stage->requestContext3D("direct", "baseline"), platform::lang::ArgumentError);
    // A refused request must leave nothing queued, or a later turn would still answer it.
    EXPECT_EQ(host.pending(), 0u);
}

TEST(Stage3D, NoGpuGivesErrorEvent3702) {
    ManualStage3DHost host;
    // Set before the request. The lack of a GPU is reported through the error event and not by an
    // exception.
    host.setGpuAvailable(false);
    auto stage = std::make_shared<Stage3D>(host);
    test::ListenerSpy spy;
    stage->addEventListener("error", spy.listener("error"));
    stage->requestContext3D();
    host.runPending();
    ASSERT_EQ(spy.count("error"), 1u);
    auto event = spy.calls()[0].args[0].asNative<ErrorEvent>();
    EXPECT_EQ(event->errorID(), 3702);
    EXPECT_FALSE(event->text().empty());
    EXPECT_EQ(stage->context3D(), nullptr);
}

TEST(Stage3D, SimulatedLossThenANewContext) {
    auto host = test::HeadlessGl::makeHost();
    auto stage = std::make_shared<Stage3D>(*host);
    test::ListenerSpy spy;
    stage->addEventListener("context3DCreate", spy.listener("create"));
    stage->requestContext3D("auto", "baseline");
    host->runPending();
    auto first = stage->context3D();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->driverInfo().find("OpenGL ES 3"), std::string::npos);
    first->configureBackBuffer(64, 64, 0, false);
    auto texture = first->createTexture(4, 4, "bgra", true);
    auto buffer = first->createVertexBuffer(4, 8);

    stage->simulateContextLoss();
    // The next frame sees the loss before anything else.
    EXPECT_EQ(first->driverInfo(), "Disposed");
    EXPECT_THROW(first->clear(), platform::lang::Error);
    // 4 vertices of 8 numbers make 32, the right amount of data, so the error can only come from
    // the loss.
    EXPECT_THROW(buffer->uploadFromVector(std::vector<double>(32), 0, 4), platform::lang::Error);
    texture->dispose(); // objects of a lost context are dropped without harm
    buffer.reset();
    EXPECT_EQ(spy.count("create"), 1u);

    host->runPending();
    EXPECT_EQ(spy.count("create"), 2u);
    auto second = stage->context3D();
    // `first` is still held here, so its address cannot have been reused and comparing the
    // pointers is meaningful.
    ASSERT_NE(second, first);
    // The profile of the original request carries over without a second call to requestContext3D.
    EXPECT_EQ(second->profile(), "baseline");
    EXPECT_NE(second->driverInfo(), "Disposed");

    // The new context draws.
    second->configureBackBuffer(64, 64, 0, false);
    // The back buffer and depth test are set up anew, as the replacement is a separate context.
    second->setDepthTest(false, "always");
    second->clear(0, 0, 0, 1);
    QuadDrawer drawer(*second);
    drawer.draw(drawer.program(QUAD_VERTEX, QUAD_FRAGMENT), quad(0, 0, 64, 64, 0, 1, 0, 1), mvp(64, 64));
    EXPECT_TRUE(sameColour(Readback(*second)(10, 10), 0xff00ff00, 0));
    second->present();
    // The first context never presented, so the one presentation counted is the second's.
    EXPECT_EQ(host->presented(), 1);
}
