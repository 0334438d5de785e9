// The gallery on the real window path: SDL mouse events in SDL's own queue, read
// by the runtime's loop and turned into touches by the scene driver.
#include "ui/controls/ButtonGallery.h"

#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Stage3D.h"
#include "platform/runtime/Window.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "support/ListenerSpy.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class ButtonWindowTest : public testing::Test {
  protected:
    ButtonWindowTest() {
        driver = scene_test::startWindowDriver(runtime);
        gallery = std::make_unique<ui_test::ButtonGallery>();
        driver->stage()->addChild(gallery->root);
        runtime.advanceToNextFrame();
        runtime.advanceToNextFrame();
    }
    ~ButtonWindowTest() override {
        gallery.reset();
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
    }

    // Queues a left-button event, or a motion with the given buttons held, in
    // SDL's queue, and lets the loop read it in a frame of its own.
    void input(Uint32 type, int x, int y, Uint32 buttons = 0) {
        SDL_Event event{};
        event.type = type;
        const Uint32 window = SDL_GetWindowID(runtime.window()->sdlWindow());
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = buttons;
        } else {
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        runtime.advanceToNextFrame();
    }

    platform::Runtime runtime{scene_test::windowOptions(480, 240)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::unique_ptr<ui_test::ButtonGallery> gallery;
    test::ListenerSpy spy;
};

TEST_F(ButtonWindowTest, AClickOnATabChangesTheBarOnceAndTheMouseHovers) {
    auto& bar = *gallery->tabBar;
    bar.addEventListener("change", spy.listener("change"));
    const auto& tabs = bar.activeTabs();
    ASSERT_EQ(tabs.size(), 3u);
    const int y = 170 + 10;
    const int overSecond = static_cast<int>(10 + tabs[1]->x() + 20);
    const int overThird = static_cast<int>(10 + tabs[2]->x() + 20);

    input(SDL_MOUSEMOTION, overThird, y);
    EXPECT_EQ(tabs[2]->currentState(), "hover");
    input(SDL_MOUSEMOTION, overSecond, y);
    EXPECT_EQ(tabs[2]->currentState(), "up");
    EXPECT_EQ(tabs[1]->currentState(), "hover");

    input(SDL_MOUSEBUTTONDOWN, overSecond, y);
    EXPECT_EQ(tabs[1]->currentState(), "down");
    input(SDL_MOUSEBUTTONUP, overSecond, y);
    EXPECT_EQ(spy.count("change"), 1u);
    EXPECT_EQ(bar.selectedIndex(), 1);
    EXPECT_TRUE(tabs[1]->isSelected());
    EXPECT_FALSE(tabs[0]->isSelected());

    // The selected tab again: selection is required, nothing changes.
    input(SDL_MOUSEBUTTONDOWN, overSecond, y);
    input(SDL_MOUSEBUTTONUP, overSecond, y);
    EXPECT_EQ(spy.count("change"), 1u);
    EXPECT_TRUE(tabs[1]->isSelected());
}

} // namespace
