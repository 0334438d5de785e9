/*
 * Drives a real window runtime frame by frame and checks its size, what ends up in the frame,
 * saved screenshots and resize events. The fixture builds the runtime with a manual clock, so
 * drawing, overlay capture and screenshot requests are carried out when a test calls
 * advanceToNextFrame. Pixels are read either from the live frame through the overlay renderer or
 * from a PNG decoded again after saving. Listeners and requests therefore have to be set up before
 * the frame that should serve them.
 */
#include "platform/Runtime.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/Function.h"
#include "platform/runtime/Screenshot.h"
#include "support/TempFolder.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <vector>

using platform::Runtime;
using platform::runtime::Screenshot;
using test::TempFolder;

namespace {

// A real window on SDL's off-screen driver, with its GL ES context.
class WindowTest : public testing::Test {
  protected:
    static Runtime::Options options() {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Runtime::Options o;
        o.window = true;
        o.manualClock = true;
        o.vsync = false;
        return o;
    }

    // options() is evaluated before the Runtime constructor starts, so the video driver is set by
    // the time the window is made.
    Runtime runtime{options()};
    // Stays empty until an overlay renderer has run, so testing it also proves that a frame was
    // rendered.
    std::optional<Screenshot> shot;

    // Grabs the frame as it will be shown: after the stage colour, before the swap.
    void captureEachFrame() {
        runtime.setOverlayRenderer(
            [this] { shot = Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight()); });
    }
};

} // namespace

TEST_F(WindowTest, OffersTheWindowsContextAndSize) {
    ASSERT_NE(runtime.window(), nullptr);
    EXPECT_NE(runtime.glContext(), nullptr);
    EXPECT_EQ(runtime.drawableWidth(), 1024);
    EXPECT_EQ(runtime.drawableHeight(), 768);
    EXPECT_EQ(runtime.stage()->stageWidth(), 1024);
    EXPECT_EQ(runtime.stage()->contentsScaleFactor(), 1.0);
}

TEST_F(WindowTest, AFrameNobodyDrewShowsTheStageColour) {
    runtime.stage()->setColor(0x336699);
    captureEachFrame();
    runtime.advanceToNextFrame();
    ASSERT_TRUE(shot);
    // The stage colour is given as RGB, while the captured pixel is ARGB with full alpha. Two
    // opposite corners are read to show that the fill covers the whole frame.
    EXPECT_EQ(shot->pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(shot->pixel(1023, 767), 0xFF336699u);
}

TEST_F(WindowTest, APresentedFrameIsLeftAsDrawn) {
    // Black differs from the red drawn below, so a stage fill over a presented frame would be
    // noticed.
    runtime.stage()->setColor(0x000000);
    runtime.stage()->addEventListener(platform::events::Event::ENTER_FRAME,
                                      platform::lang::Function::fromLambda([this] {
                                          glClearColor(1, 0, 0, 1);
                                          glClear(GL_COLOR_BUFFER_BIT);
                                          runtime.markPresented();
                                      }));
    captureEachFrame();
    runtime.advanceToNextFrame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(512, 384), 0xFFFF0000u);
}

TEST_F(WindowTest, ScreenshotIsWrittenAsAnUprightPng) {
    // Top half green, bottom half blue: a flipped picture would show it.
    runtime.stage()->addEventListener(platform::events::Event::ENTER_FRAME,
                                      platform::lang::Function::fromLambda([this] {
                                          glClearColor(0, 0, 1, 1);
                                          glClear(GL_COLOR_BUFFER_BIT);
                                          // glClear obeys the scissor box, so the second clear
                                          // touches the upper 384 rows and leaves the blue below.
                                          // The test is switched off again because it is context
                                          // state and would confine later clears too.
                                          glEnable(GL_SCISSOR_TEST);
                                          glScissor(0, 384, 1024, 384); // GL counts rows from the bottom
                                          glClearColor(0, 1, 0, 1);
                                          glClear(GL_COLOR_BUFFER_BIT);
                                          glDisable(GL_SCISSOR_TEST);
                                          runtime.markPresented();
                                      }));
    std::string path = testing::TempDir() + "window-test.png";
    // Empty means the callback never ran, which a plain bool could not tell from a reported
    // failure.
    std::optional<bool> written;
    runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
    // The request is served within this frame: when the call returns, the callback has run and the
    // file can be read.
    runtime.advanceToNextFrame();
    ASSERT_EQ(written, true);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto shot = platform::display::ImageCodec::decode(png.data(), png.size());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 768);
    auto at = [&](int x, int y) { return shot->getPixel32(x, y) & 0xFFFFFF; };
    // Rows of the decoded picture count from the top, so 10 lies in the green half and 700, past
    // 384, in the blue one.
    EXPECT_EQ(at(10, 10), 0x00FF00u);
    EXPECT_EQ(at(10, 700), 0x0000FFu);
    std::remove(path.c_str());
}

TEST_F(WindowTest, UnwritableScreenshotIsReportedWithTheReasonAndLeavesTheOldFile) {
    TempFolder tmp;
    TempFolder::write(tmp / "old.png", "the old picture");
    // Requests a screenshot that must fail and returns what was printed meanwhile. The callback
    // writes to a local variable, so it has to run before this returns, which advancing one frame
    // ensures.
    auto attempt = [&](const std::string& path) {
        std::optional<bool> written;
        runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
        testing::internal::CaptureStderr();
        runtime.advanceToNextFrame();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, false) << path;
        return err;
    };
    EXPECT_NE(attempt(tmp / "no-such-folder/x.png").find("No such file or directory"), std::string::npos);
    // The missing parent folder must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(tmp / "no-such-folder"));
    // A write that fails part way (here: past a file size limit) replaces nothing.
    struct sigaction ignore = {}, before = {};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit = {}, saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    // Lowering just the soft limit allows it to be raised again without privileges. 100 bytes is
    // far less than the picture needs.
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string err = attempt(tmp / "old.png");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &before, nullptr);
    // The limit and the signal action are restored before these checks, as both apply to the whole
    // process and would affect later tests.
    EXPECT_NE(err.find("old.png: "), std::string::npos) << err;
    EXPECT_EQ(TempFolder::read(tmp / "old.png"), "the old picture");
    // The single entry is old.png itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1) << "no work file left";
}

TEST_F(WindowTest, TheNativeWindowsBoundsResizeTheStageWhichSaysSoOnceStarted) {
    // The off-screen driver's display is the default window's size.
    auto screen = platform::display::Screen::mainScreen();
    EXPECT_EQ(screen->visibleBounds().width, 1024);
    EXPECT_EQ(screen->visibleBounds().height, 768);

    auto& stage = *runtime.stage();
    ASSERT_TRUE(stage.nativeWindow());
    int resizes = 0;
    stage.addEventListener(platform::events::Event::RESIZE,
                           platform::lang::Function::fromLambda([&] { ++resizes; }));
    stage.nativeWindow()->setBounds({0, 0, 800, 600});
    EXPECT_EQ(stage.stageWidth(), 800);
    EXPECT_EQ(stage.stageHeight(), 600);
    EXPECT_EQ(resizes, 0) << "before the loop starts, its first resize tells";
    runtime.advanceToNextFrame();
    // The two size changes differ in timing: the one made before the first frame is announced by
    // that frame, once.
    EXPECT_EQ(resizes, 1);
    // With the loop started, the event is sent during setBounds itself, so the count reaches 2
    // without another frame.
    stage.nativeWindow()->setBounds({0, 0, 640, 480});
    EXPECT_EQ(stage.stageWidth(), 640);
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(stage.nativeWindow()->bounds().width, 640);
}
