// The scrolling list on the real window path: SDL mouse events pushed into SDL's
// own queue, read by the runtime's loop at 60 frames a second on the manual
// clock, turned into touches, hover and the native stage's "mouseWheel".
#include "ui/controls/ScrollGallery.h"

#include "platform/Runtime.h"
#include "platform/runtime/Window.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "support/ListenerSpy.h"
#include "ui/system/DeviceCapabilities.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Plays mouse gestures to the gallery as SDL events and checks the scroll position, the row
// triggers and the bar's visibility. The mouse and wheel helpers each queue one event and run one
// frame, so a series of calls is a gesture sampled once a frame. Tests then run further frames
// until a throw, spring or fade is over and read the settled state. The DPI and the current scene
// driver are global, so the destructor puts the one back and disposes of the other.
class ScrollWindowTest : public testing::Test {
  protected:
    ScrollWindowTest() {
        mOldDpi = ui::system::DeviceCapabilities::dpi();
        ui::system::DeviceCapabilities::setDpi(100); // a drag starts after 4 pixels
        // The driver comes before the gallery, whose constructor creates a font texture and needs
        // a current driver.
        driver = scene_test::startWindowDriver(runtime);
        gallery = std::make_unique<ui_test::ScrollGallery>();
        driver->stage()->addChild(gallery->root);
        runtime.advanceToNextFrame();
        runtime.advanceToNextFrame();
    }
    ~ScrollWindowTest() override {
        // The fixture gives up its own references first, then disposes of drivers until none is
        // current, so the next test does not inherit one.
        gallery.reset();
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
        ui::system::DeviceCapabilities::setDpi(mOldDpi);
    }

    Uint32 window() { return SDL_GetWindowID(runtime.window()->sdlWindow()); }
    // SDL copies the event into its queue, so callers may pass a local. A result other than 1
    // means the event was filtered out or failed to queue.
    void push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // One mouse event in a frame of its own.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window();
            event.motion.x = x;
            event.motion.y = y;
            // Motion events report which buttons are held, so mDown keeps the last press or
            // release: a drag carries the left button's mask and a hover carries none.
            event.motion.state = mDown ? SDL_BUTTON_LMASK : 0;
        } else {
            mDown = type == SDL_MOUSEBUTTONDOWN;
            event.button.windowID = window();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = mDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
        runtime.advanceToNextFrame();
    }
    void wheel(int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = window();
        event.wheel.y = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(event);
        runtime.advanceToNextFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.advanceToNextFrame();
    }
    double position() const { return gallery->list->verticalScrollPosition(); }

    platform::Runtime runtime{scene_test::windowOptions(240, 240)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::unique_ptr<ui_test::ScrollGallery> gallery;
    test::ListenerSpy spy;
    bool mDown = false;
    int32_t mOldDpi = 0;
};

TEST_F(ScrollWindowTest, TheListFollowsADragWithoutAJumpAndGlidesAfterAFlick) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 180);
    mouse(SDL_MOUSEMOTION, 100, 178);
    // Two pixels are short of the threshold of 4. The scroll starts at 176 and distances count
    // from there: 166 gives 10, and 46 gives 130.
    EXPECT_FALSE(gallery->list->isScrolling());
    mouse(SDL_MOUSEMOTION, 100, 176);
    EXPECT_TRUE(gallery->list->isScrolling());
    EXPECT_EQ(position(), 0); // anchored at the threshold
    mouse(SDL_MOUSEMOTION, 100, 166);
    EXPECT_EQ(position(), 10);
    for (int y = 146; y >= 46; y -= 20)
        mouse(SDL_MOUSEMOTION, 100, y);
    EXPECT_EQ(position(), 130);
    mouse(SDL_MOUSEBUTTONUP, 100, 46);
    std::vector<double> steps;
    double last = position();
    for (int i = 0; i < 40; ++i) {
        runtime.advanceToNextFrame();
        steps.push_back(position() - last);
        last = position();
    }
    EXPECT_GT(steps.front(), 0);
    EXPECT_LT(steps.back(), steps.front()); // slowing down
    // These frames let the glide run out, so the last checks see a list at rest beyond the 130 it
    // was dragged to.
    frames(200);
    EXPECT_FALSE(gallery->list->isScrolling());
    EXPECT_GT(position(), 130);
}

TEST_F(ScrollWindowTest, PulledPastTheTopItSpringsBack) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    for (int y = 44; y <= 104; y += 10)
        mouse(SDL_MOUSEMOTION, 100, y);
    EXPECT_LT(position(), 0);
    // The scroll is anchored at 44, where the threshold is reached. The 60 pixels pulled after
    // that count for 0.33 each, which gives -19.8.
    EXPECT_NEAR(position(), -(104 - 44) * 0.33, 1e-9);
    mouse(SDL_MOUSEBUTTONUP, 100, 104);
    frames(60);
    EXPECT_EQ(position(), 0);
    EXPECT_FALSE(gallery->list->isScrolling());
}

TEST_F(ScrollWindowTest, EachWheelNotchMovesThreeSteps) {
    // The wheel event is given no coordinates, so the pointer has to be moved over the list
    // beforehand.
    mouse(SDL_MOUSEMOTION, 100, 100);
    wheel(-1); // down
    frames(30);
    // One notch is 3 * 12 = 36, two more make 108, and one back leaves 72. The 30 frames let each
    // move finish, since the comparison is exact.
    EXPECT_EQ(position(), 3 * ui_test::ScrollGallery::WHEEL_STEP);
    wheel(-2);
    frames(30);
    EXPECT_EQ(position(), 9 * ui_test::ScrollGallery::WHEEL_STEP);
    wheel(1); // up, towards the start
    frames(30);
    EXPECT_EQ(position(), 6 * ui_test::ScrollGallery::WHEEL_STEP);
    mouse(SDL_MOUSEMOTION, 230, 100); // beside the list
    wheel(-1);
    frames(30);
    EXPECT_EQ(position(), 6 * ui_test::ScrollGallery::WHEEL_STEP);
}

TEST_F(ScrollWindowTest, ADragStartingOnARowDoesNotTriggerItButATapDoes) {
    auto& row = *gallery->rows[1];
    row.addEventListener("triggered", spy.listener("triggered"));
    const int y = static_cast<int>(ui_test::ScrollGallery::rowTop(1) + 10);
    mouse(SDL_MOUSEBUTTONDOWN, 100, y);
    for (int dy = 4; dy <= 20; dy += 4)
        mouse(SDL_MOUSEMOTION, 100, y - dy);
    mouse(SDL_MOUSEBUTTONUP, 100, y - 20);
    frames(200);
    EXPECT_EQ(spy.count("triggered"), 0u);
    // The tap's coordinates are worked out from the position below, so the list must have stopped
    // by now.
    ASSERT_FALSE(gallery->list->isScrolling());

    // A tap on a row in view, wherever the drag left the list.
    const int k = static_cast<int>((position() + 80) /
                                   (ui_test::ScrollGallery::ROW_HEIGHT + ui_test::ScrollGallery::GAP));
    // Even at position 0, k is 80 / 32 cut down to 2, so the tapped row is not the dragged row 1
    // and the two tags count different rows.
    gallery->rows[k]->addEventListener("triggered", spy.listener("tapped"));
    // At position 16, for example, k is 96 / 32 = 3 and the tap is at 110 - 16 + 10 = 104, ten
    // pixels into that row.
    const int top = static_cast<int>(ui_test::ScrollGallery::rowTop(k) - position() + 10);
    mouse(SDL_MOUSEBUTTONDOWN, 100, top);
    mouse(SDL_MOUSEBUTTONUP, 100, top);
    EXPECT_EQ(spy.count("tapped"), 1u);
    EXPECT_EQ(spy.count("triggered"), 0u);
}

TEST_F(ScrollWindowTest, HoveringTheBarShowsIt) {
    auto* bar =
        dynamic_cast<scene::display::DisplayObject*>(gallery->list->verticalScrollBarInstance().get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->alpha(), 0);
    // The bar's x is relative to the list, so the list's own x is added to reach a window
    // coordinate.
    mouse(SDL_MOUSEMOTION, static_cast<int>(ui_test::ScrollGallery::X + bar->x() + bar->width() / 2), 30);
    EXPECT_EQ(bar->alpha(), 1);
    mouse(SDL_MOUSEMOTION, 100, 100);
    // Ninety frames are 1.5 seconds, longer than the one-second fade the gallery sets.
    frames(90);
    EXPECT_EQ(bar->alpha(), 0);
}

} // namespace
