// The GPU layer inside the runtime's loop and window.
#include "GpuTestKit.h"

#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Function.h"
#include "platform/runtime/Screenshot.h"

#include <cstdlib>
#include <optional>

using namespace gputest;
using platform::Runtime;

namespace {

// A runtime with an off-screen window on a manual clock.
Runtime::Options windowed() {
    // The final 0 keeps a driver already chosen in the environment. This has to run before the
    // Runtime is constructed, since that is what opens the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Runtime::Options options;
    options.window = true;
    // Time moves only when a test calls advanceTime or advanceToNextFrame, so each test decides
    // which turn of the loop it observes.
    options.manualClock = true;
    options.vsync = false;
    options.width = 200;
    options.height = 100;
    return options;
}

} // namespace

TEST(RuntimeStage3D, TheStageHasAStage3DWhoseFramesReachTheWindow) {
    Runtime runtime(windowed());
    ASSERT_EQ(runtime.stage()->stage3Ds().size(), 1u);
    auto stage3D = runtime.stage()->stage3Ds()[0];

    int created = 0;
    auto onCreate = platform::lang::Function::fromLambda([&] { ++created; });
    stage3D->addEventListener("context3DCreate", onCreate);
    stage3D->requestContext3D("auto", "baseline");
    EXPECT_EQ(created, 0);
    runtime.advanceTime(1); // the answer comes on a later turn of the loop
    ASSERT_EQ(created, 1);
    auto context = stage3D->context3D();

    // Each frame: draw a 64 x 32 picture at (20, 10) of the window and present it.
    stage3D->setX(20);
    stage3D->setY(10);
    context->configureBackBuffer(64, 32, 0, false);
    auto frame = platform::lang::Function::fromLambda([&] {
        context->clear(0, 0, 1, 1);
        QuadDrawer drawer(*context);
        // Red covers the upper 16 of the 32 rows; the blue of the clear stays visible below.
        drawer.draw(drawer.program(QUAD_VERTEX, QUAD_FRAGMENT), quad(0, 0, 64, 16, 1, 0, 0, 1), mvp(64, 32));
        context->present();
    });
    runtime.stage()->addEventListener("enterFrame", frame);
    std::optional<platform::runtime::Screenshot> shot;
    // The capture is taken from the overlay renderer, during the frame, and the optional shows
    // whether it ran at all.
    runtime.setOverlayRenderer([&] {
        shot = platform::runtime::Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight());
    });
    runtime.advanceToNextFrame();
    ASSERT_TRUE(shot.has_value());
    // Less the offset (20, 10), this is picture pixel (1, 1), in the red rows; (80, 40) is picture
    // pixel (60, 30), in the blue ones. A picture flipped vertically would swap the two.
    EXPECT_TRUE(sameColour(shot->pixel(21, 11), 0xffff0000, 0)) << "top half red, top-left origin";
    EXPECT_TRUE(sameColour(shot->pixel(80, 40), 0xff0000ff, 0));
    EXPECT_EQ(runtime.stage()->stage3Ds()[0]->context3D(), context);
}

TEST(RuntimeStage3D, ASimulatedLossIsSeenByTheNextFrameBeforeTheNewContextComes) {
    Runtime runtime(windowed());
    auto stage3D = runtime.stage()->stage3Ds()[0];
    int created = 0;
    stage3D->addEventListener("context3DCreate", platform::lang::Function::fromLambda([&] { ++created; }));
    stage3D->requestContext3D();
    runtime.advanceTime(1);
    ASSERT_EQ(created, 1);

    std::vector<std::string> seen;
    // Looks the context up again in each frame, so `seen` records whichever one the stage holds at
    // that moment.
    runtime.stage()->addEventListener("enterFrame", platform::lang::Function::fromLambda([&] {
                                          seen.push_back(stage3D->context3D()->driverInfo());
                                      }));
    stage3D->simulateContextLoss();
    runtime.advanceToNextFrame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Disposed");
    // Still only the first context: the frame that saw the loss ran before any replacement was
    // announced.
    EXPECT_EQ(created, 1);
    runtime.advanceToNextFrame();
    EXPECT_EQ(created, 2) << "the new context comes after that frame";
    ASSERT_EQ(seen.size(), 2u);
    // The replacement was already in place when the second frame's listener ran.
    EXPECT_NE(seen[1], "Disposed");
}
