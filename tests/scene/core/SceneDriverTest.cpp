/*
 * Follows a driver through its life: constructors that fail, the context arriving, frames and
 * their timing, a lost context, shared programs, several instances and disposal. The host answers
 * a context request only when runPending() is called, so a test can act in the gap before the
 * answer. After make() the driver is waiting in that gap; after ready() it has its context and its
 * frames run. Time moves by setClock() or by advancing the runtime to its next frame. Standard
 * output is captured where a context arrives, since the driver prints there.
 */
#include "scene/SceneTestObjects.h"
#include "scene/core/DriverFixture.h"

#include "platform/display/Sprite.h"
#include "platform/display3D/Program3D.h"
#include "platform/events/MouseEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/ProgramRegistry.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"
#include "support/TraceOn.h"

using drivertest::DriverTest;
using platform::lang::Function;
using platform::lang::Value;
using scene::core::SceneDriver;
using scene_test::errorText;

namespace {

// A class whose instances are not display objects; the test that uses it fills it.
platform::lang::ClassInfo& notADisplayObjectClass() {
    // One object for the whole run: the test sets the factory on it and passes the same object to
    // the driver as the root class.
    static platform::lang::ClassInfo info("scene_test::NotADisplayObject",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

} // namespace

TEST_F(DriverTest, ConstructionErrorsLeaveNothingBehind) {
    auto stage = runtime.stage();
    const auto* root = &scene_test::emptyRootClass();
    // With both arguments null the error names the stage, so the stage is checked before the root
    // class.
    EXPECT_EQ(errorText([&] { SceneDriver(nullptr, nullptr); }), "ArgumentError: Stage must not be null");
    EXPECT_EQ(errorText([&] { SceneDriver(nullptr, stage); }), "ArgumentError: Root class must not be null");
    EXPECT_EQ(errorText([&] { SceneDriver(root, stage, nullptr, stage3D, "auto", Value(3)); }),
              "ArgumentError: Profile must be of type 'String' or 'Array'");
    // The only profile cannot even be asked for.
    EXPECT_NE(errorText([&] { SceneDriver(root, stage, nullptr, stage3D, "auto", Value("fastest")); }),
              "no error");

    // Gives the Stage3D a context before any driver asks for one, so a driver made now would share
    // it. It then cannot pick a profile itself, and both "auto" and a list of candidates are
    // refused.
    stage3D->requestContext3D();
    host.runPending();
    for (const Value& value : {Value("auto"), Value(platform::lang::Array::make({Value("baseline")}))}) {
        EXPECT_EQ(errorText([&] { SceneDriver(root, stage, nullptr, stage3D, "auto", value); }),
                  "ArgumentError: When sharing the context3D, the actual profile has to be supplied");
    }
    // A constructor that throws runs no destructor for its object, so whatever it had registered
    // or attached by then would stay behind. These checks look for such traces among the
    // instances, the listeners and the native children.
    EXPECT_EQ(SceneDriver::current(), nullptr);
    EXPECT_TRUE(SceneDriver::all().empty());
    EXPECT_FALSE(stage->hasEventListener("enterFrame"));
    EXPECT_FALSE(stage3D->hasEventListener("context3DCreate"));
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(DriverTest, TheContextBringsTheRootOnceAndAgainOnlyTheContextEvent) {
    SceneDriver::setHandleLostContext(true);
    make(Value("baselineConstrained"));
    EXPECT_EQ(SceneDriver::current(), driver.get());
    EXPECT_EQ(SceneDriver::all(), std::vector<SceneDriver*>{driver.get()});
    // Added before there is a root, yet it ends up above it: the root goes in at index 0 and moves
    // this child to 1.
    auto overlay = driver->stage()->addChild(std::make_shared<scene::display::Quad>(4, 4));
    test::ListenerSpy spy;
    driver->addEventListener("context3DCreate", spy.listener("context3DCreate"));
    driver->addEventListener("rootCreated", spy.listener("rootCreated", 2));

    test::TraceOn traceOn;
    testing::internal::CaptureStdout();
    // The context arrives here, and with it the root. "context3DCreate" is heard first and
    // "rootCreated" second, with the root as its second argument.
    host.runPending();
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(trace, "[SceneDriver] Initialization complete.\n[SceneDriver] Display Driver: " +
                         context().driverInfo() + "\n");
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"context3DCreate", "rootCreated"}));
    EXPECT_EQ(driver->profile(), "baselineConstrained");
    ASSERT_NE(driver->root(), nullptr);
    EXPECT_EQ(driver->stage()->getChildAt(0), driver->root());
    EXPECT_EQ(driver->stage()->getChildAt(1), overlay);
    EXPECT_EQ(spy.calls()[1].args[1].asNative(), driver->root());

    auto root = driver->root();
    spy.clear();
    testing::internal::CaptureStdout();
    // Restoring the context repeats the context event but makes no second root. Objects that hold
    // on to the root can keep it over a loss.
    stage3D->simulateContextLoss();
    host.runPending();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"context3DCreate"});
    EXPECT_EQ(driver->root(), root);
    EXPECT_EQ(driver->context3D(), stage3D->context3D());
}

TEST_F(DriverTest, ARootThatIsNoDisplayObjectFailsWhenTheContextArrives) {
    notADisplayObjectClass().setFactory([] { return std::make_shared<platform::lang::NativeObject>(); });
    driver = std::make_shared<SceneDriver>(&notADisplayObjectClass(), runtime.stage(), nullptr, stage3D);
    testing::internal::CaptureStdout();
    // The constructor above accepted the class, because the root is only made once there is a
    // context. The error therefore comes out of runPending(), and the half-made root is not kept.
    EXPECT_EQ(errorText([&] { host.runPending(); }),
              "Error: Invalid root class: [class scene_test::NotADisplayObject]");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver->root(), nullptr);
    EXPECT_EQ(driver->stage()->numChildren(), 0);
}

TEST_F(DriverTest, FramesMeasureTimeWithAOneSecondCap) {
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    std::vector<double> passed;
    auto quad = std::make_shared<scene::display::Quad>(4, 4);
    driver->stage()->addChild(quad);
    quad->addEventListener("enterFrame", Function::fromLambda([&](const scene::events::EventPtr& e) {
                               passed.push_back(
                                   static_cast<scene::events::EnterFrameEvent&>(*e).passedTime());
                           }));
    scene::animation::Juggler& juggler = driver->mainJuggler();

    const double start = runtime.now();
    // Three seconds pass, but the frame reports 1.0. The next frame counts from the real clock,
    // not from the capped time: 3016 - 3000 = 16 ms, or 0.016 s. The juggler adds up what was
    // reported, hence 1.016.
    setClock(start + 3000);
    driver->nextFrame();
    setClock(start + 3016);
    driver->nextFrame();
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[0], 1.0);
    EXPECT_NEAR(passed[1], 0.016, 1e-12);
    EXPECT_NEAR(juggler.elapsedTime(), 1.016, 1e-12);

    // After a long stop the first frame sees only the time since start().
    driver->stop();
    // The clock stood at 3016 when the driver stopped. Nothing of the 5984 ms up to start() is
    // reported; the next frame sees 9020 - 9000 = 20 ms.
    setClock(start + 9000);
    driver->start();
    setClock(start + 9020);
    driver->nextFrame();
    EXPECT_NEAR(passed.back(), 0.02, 1e-12);
}

TEST_F(DriverTest, AFrameRunsAfterTheTweenEnginesTicker) {
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    std::vector<std::string> order;
    // The tween engine hears the native frame at priority 1000.
    runtime.stage()->addEventListener("enterFrame", Function::fromLambda([&] { order.push_back("ticker"); }),
                                      false, 1000);
    auto quad = std::make_shared<scene::display::Quad>(4, 4);
    driver->stage()->addChild(quad);
    quad->addEventListener("enterFrame", Function::fromLambda([&] { order.push_back("scene"); }));
    // The driver was set up before the ticker listener was added, so the order seen here comes
    // from priority and not from the order of registration.
    runtime.advanceToNextFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"ticker", "scene"}));
}

TEST_F(DriverTest, StoppedFramesOnlyRenderAndSuspendedOnesDoNothing) {
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    scene::animation::Juggler& juggler = driver->mainJuggler();
    runtime.advanceToNextFrame(); // the loop's first frame comes at once
    struct Step {
        const char* what;
        std::function<void()> act;
        // The two expectations are separate, because a stopped driver still shows its picture
        // while its juggler stands still. Suspending it ends both.
        bool renders, advances;
    } steps[] = {
        {"started", [&] {}, true, true},
        {"stopped", [&] { driver->stop(); }, true, false},
        {"suspended", [&] { driver->stop(true); }, false, false},
        {"started again", [&] { driver->start(); }, true, true},
    };
    // A frame renders when it shows the picture: drawn anew, or kept as it
    // stands when nothing in it changed.
    auto shown = [&] { return host.presented() + host.kept(); };
    for (const Step& step : steps) {
        // The steps share one driver, and each starts from the state the one before left. The
        // counts are taken after the step, so they measure the frame alone.
        step.act();
        const int before = shown();
        const double elapsed = juggler.elapsedTime();
        runtime.advanceToNextFrame();
        EXPECT_EQ(shown() > before, step.renders) << step.what;
        EXPECT_EQ(juggler.elapsedTime() > elapsed, step.advances) << step.what;
    }
}

TEST_F(DriverTest, FramesWithoutAValidContextAdvanceNothing) {
    SceneDriver::setHandleLostContext(true);
    // The request stays unanswered until runPending() below, so the frames up to there run on a
    // started driver that has no context.
    make();
    driver->start();
    test::ListenerSpy spy;
    driver->stage()->addEventListener("touch", spy.listener("touch"));
    // Queued without being lost or handled: the three frames that follow must not turn it into a
    // touch event.
    runtime.stage()->dispatchEvent(
        std::make_shared<platform::events::MouseEvent>("mouseMove", true, false, 5, 5));
    for (int i = 0; i < 3; ++i)
        runtime.advanceToNextFrame();
    EXPECT_EQ(driver->mainJuggler().elapsedTime(), 0);
    EXPECT_EQ(host.presented(), 0);
    EXPECT_EQ(spy.count("touch"), 0);

    testing::internal::CaptureStdout();
    host.runPending();
    runtime.advanceToNextFrame();
    EXPECT_EQ(spy.count("touch"), 1); // the queued touch waited for the context
    EXPECT_GT(driver->mainJuggler().elapsedTime(), 0);

    stage3D->simulateContextLoss();
    // Taken during the loss. The frame in the gap must change neither the time nor the number of
    // pictures shown, and drawing resumes once the new context is there.
    const double elapsed = driver->mainJuggler().elapsedTime();
    const int presented = host.presented();
    runtime.advanceToNextFrame();
    EXPECT_EQ(driver->mainJuggler().elapsedTime(), elapsed);
    EXPECT_EQ(host.presented(), presented);
    host.runPending();
    testing::internal::GetCapturedStdout();
    runtime.advanceToNextFrame();
    EXPECT_GT(host.presented(), presented);
}

TEST_F(DriverTest, ALostContextEmptiesTheProgramsAndTheNextFrameDrawsAgain) {
    SceneDriver::setHandleLostContext(true);
    testing::internal::CaptureStdout();
    ready();
    driver->stage()->addChild(std::make_shared<scene::display::Quad>(100, 50, 0xFF0000));
    runtime.advanceToNextFrame();
    EXPECT_TRUE(driver->hasProgram("QB_q"));
    EXPECT_EQ(context().count("drawTriangles"), 1);
    // Kept to show below that another context has taken its place, since the counts after that
    // point are read from the new one.
    auto lost = stage3D->context3D();

    stage3D->simulateContextLoss();
    runtime.advanceToNextFrame(); // nothing to draw with
    host.runPending();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(stage3D->context3D(), lost);
    EXPECT_FALSE(driver->hasProgram("QB_q"));
    EXPECT_EQ(driver->getProgram("QB_q"), nullptr);
    // The pooled batches made their buffers on the new context already.
    EXPECT_GE(context().count("createVertexBuffer"), 1);
    // The count starts again from 0 on the new context, so the single draw expected after the next
    // frame belongs to that frame. It also registers the quad's program again.
    EXPECT_EQ(context().count("drawTriangles"), 0);

    runtime.advanceToNextFrame();
    EXPECT_EQ(context().count("drawTriangles"), 1);
    EXPECT_EQ(context().count("present"), 1);
    EXPECT_TRUE(driver->hasProgram("QB_q"));
}

TEST_F(DriverTest, ProgramsAreKeptPerStage3DAndReplacedByName) {
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    const char* vertex = "m44 op, va0, vc1 \nmul v0, va1, vc0 \n";
    const char* fragment = "mov oc, v0 \n";
    // Registering a name a second time disposes of the program that held it. Code that kept the
    // first pointer is left with a program that is no longer linked, so it should ask for programs
    // by name.
    auto first = driver->registerProgramFromSource("A", vertex, fragment);
    auto second = driver->registerProgramFromSource("A", vertex, fragment);
    EXPECT_TRUE(first->linked() == nullptr);
    EXPECT_FALSE(second->linked() == nullptr);
    EXPECT_EQ(driver->getProgram("A"), second);
    // An unknown name is passed over without an error.
    driver->deleteProgram("never registered");
    EXPECT_FALSE(driver->hasProgram("never registered"));
    driver->deleteProgram("A");
    EXPECT_TRUE(second->linked() == nullptr);
    EXPECT_FALSE(driver->hasProgram("A"));

    // A second instance on the same Stage3D empties the registry both see.
    driver->registerProgramFromSource("B", vertex, fragment);
    // The second driver has a native stage of its own but the same Stage3D. The registry lives in
    // the data both share through that Stage3D, so making this driver also takes "B" away from the
    // first.
    auto other = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), scene_test::nativeStage(64, 64),
                                               nullptr, stage3D, "auto", Value("baseline"));
    EXPECT_FALSE(driver->hasProgram("B"));
    EXPECT_EQ(driver->contextData(), other->contextData());
    auto registry =
        other->contextData()->get("SceneDriver.programs").asNative<scene::core::ProgramRegistry>();
    EXPECT_EQ(scene::core::ProgramRegistry::current(), registry.get());
}

TEST_F(DriverTest, DisposeDetachesEverythingAPendingRequestIncluded) {
    // No runPending() follows, so the driver is disposed while its request for a context is still
    // open.
    make();
    auto overlay = driver->nativeOverlay();
    EXPECT_EQ(overlay->parent(), runtime.stage().get());
    driver->dispose();
    EXPECT_EQ(SceneDriver::current(), nullptr);
    EXPECT_TRUE(SceneDriver::all().empty());
    EXPECT_EQ(overlay->parent(), nullptr);
    for (const char* type : {"enterFrame", "keyDown", "keyUp", "resize", "mouseLeave", "mouseMove"})
        EXPECT_FALSE(runtime.stage()->hasEventListener(type)) << type;
    // The request never answered is gone with its handlers.
    EXPECT_FALSE(stage3D->hasEventListener("context3DCreate"));
    EXPECT_FALSE(stage3D->hasEventListener("error"));
    // The request is answered after all, but nobody listens any more: the disposed driver takes
    // neither the context nor a profile from it.
    host.runPending();
    EXPECT_EQ(driver->context3D(), nullptr);
    EXPECT_EQ(driver->profile(), "");
    // A second call must do nothing rather than fail.
    driver->dispose();

    // A context of its own is disposed with the instance.
    stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    testing::internal::CaptureStdout();
    ready();
    testing::internal::GetCapturedStdout();
    driver->dispose();
    EXPECT_EQ(context().driverInfo(), "Disposed");
}

TEST_F(DriverTest, EachInstanceIsCurrentWhileItsWorkRuns) {
    testing::internal::CaptureStdout();
    ready();
    // Shares the native stage with the first driver but has its own Stage3D, so one native frame
    // drives both.
    auto other = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), runtime.stage(), nullptr,
                                               std::make_shared<platform::display3d::Stage3D>(host));
    host.runPending();
    testing::internal::GetCapturedStdout();
    other->start();
    EXPECT_EQ(SceneDriver::all(), (std::vector<SceneDriver*>{driver.get(), other.get()}));

    std::vector<SceneDriver*> seen;
    for (auto& d : {driver, other}) {
        // Enter-frame listeners register with the current instance's stage.
        d->makeCurrent();
        auto quad = std::make_shared<scene::display::Quad>(4, 4);
        d->stage()->addChild(quad);
        // Captured by value, since the loop moves on to the next driver. A listener that runs
        // under the wrong current instance records nullptr, which the comparison below would
        // catch.
        SceneDriver* expected = d.get();
        quad->addEventListener("enterFrame", Function::fromLambda([&seen, expected] {
                                   seen.push_back(SceneDriver::current() == expected ? expected : nullptr);
                               }));
    }
    runtime.advanceToNextFrame();
    // One native frame ran both drivers in the order they were made. The last to run stays
    // current, which is why the static juggler is the second one's.
    EXPECT_EQ(seen, (std::vector<SceneDriver*>{driver.get(), other.get()}));
    EXPECT_EQ(SceneDriver::juggler(), &other->mainJuggler());

    // Disposing the current driver leaves none current; the remaining one does not step in by
    // itself. The static getters then fall back to null and to a scale of 1.
    other->dispose();
    EXPECT_EQ(SceneDriver::current(), nullptr);
    EXPECT_EQ(SceneDriver::context(), nullptr);
    EXPECT_EQ(SceneDriver::juggler(), nullptr);
    EXPECT_EQ(SceneDriver::contentScaleFactor(), 1.0);
    EXPECT_EQ(SceneDriver::all(), std::vector<SceneDriver*>{driver.get()});
}

TEST_F(DriverTest, StatisticsWaitForTheRootAndComeBackAsTheSameDisplay) {
    make();
    // Asked for before the root exists, so nothing is shown yet; the request with its place and
    // scale is kept until the context arrives.
    driver->showStatsAt("right", "bottom", 2);
    EXPECT_FALSE(driver->showStats());
    testing::internal::CaptureStdout();
    host.runPending();
    testing::internal::GetCapturedStdout();
    auto stats = driver->statsDisplay();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(driver->showStats());
    EXPECT_EQ(driver->stage()->getChildAt(1), stats); // above the root
    EXPECT_EQ(stats->scaleX(), 2);
    // At scale 2 the display measures 100 by 50, so its corner goes to 1024 - 100 = 924 and 768 -
    // 50 = 718 to meet the right and bottom edges.
    EXPECT_EQ(stats->x(), 1024 - 100);
    EXPECT_EQ(stats->y(), 768 - 50);
    EXPECT_FALSE(stats->touchable());

    driver->setShowStats(false);
    EXPECT_EQ(stats->parent(), nullptr);
    driver->setShowStats(true);
    // Turning it on twice must not add it twice: the stage keeps two children, the root and the
    // one display that was made before.
    driver->setShowStats(true);
    EXPECT_EQ(driver->statsDisplay(), stats);
    EXPECT_EQ(driver->stage()->numChildren(), 2);

    driver->start();
    runtime.advanceToNextFrame();
    EXPECT_EQ(stats->drawCount(), 2); // the panel's own batches: its box and its text
}

// Uses no fixture, so no driver is made here, and the first check stops the test if one is left
// from elsewhere. A batch, a quad and an enter-frame listener, which would register with the
// current driver's stage, must all work without one.
TEST(SceneDriverAbsent, ObjectsThatAskForTheDriverAreMadeWithoutOne) {
    ASSERT_EQ(SceneDriver::current(), nullptr);
    scene::display::QuadBatch batch;
    auto quad = std::make_shared<scene::display::Quad>(2, 2);
    quad->addEventListener("enterFrame", Function::fromLambda([] {}));
    quad->removeEventListeners();
    EXPECT_EQ(SceneDriver::context(), nullptr);
    EXPECT_EQ(SceneDriver::juggler(), nullptr);
    EXPECT_EQ(SceneDriver::contentScaleFactor(), 1.0);
}
