// Focus on the real window path: Tab and space key events in SDL's own queue,
// read by the runtime's loop, offered as a key focus change on the native stage
// and delivered to the scene stage.
#include "platform/Runtime.h"
#include "platform/runtime/Window.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "support/ListenerSpy.h"
#include "ui/controls/Button.h"
#include "ui/core/FocusManager.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using ui::controls::Button;
using ui::core::FocusManager;

// The runtime is built before the constructor body runs and, as the first member, is destroyed
// last, so driver, buttons and spy can rely on it throughout.
class FocusWindowTest : public testing::Test {
  protected:
    FocusWindowTest() {
        driver = scene_test::startWindowDriver(runtime);
        for (int i = 0; i < 2; ++i) {
            auto button = std::make_shared<Button>();
            button->setName(i == 0 ? "first" : "second");
            button->setDefaultSkin(std::make_shared<scene::display::Quad>(60, 30, 0x3366CC));
            // The skins are 60 wide, so the buttons cover x 20 to 80 and 100 to 160 and do not
            // overlap.
            button->setX(20 + 80 * i);
            button->setY(20);
            button->addEventListener("triggered", spy.listener(button->name()));
            driver->stage()->addChild(button);
            buttons.push_back(button);
        }
        FocusManager::setEnabledForStage(*driver->stage(), true);
        runtime.advanceToNextFrame();
    }
    ~FocusWindowTest() override {
        // Focus handling is switched off while the stage still exists; the buttons and the driver
        // are released after it.
        FocusManager::disableAll();
        buttons.clear();
        driver.reset();
        // Relies on dispose() changing what current() returns; otherwise the loop would not end.
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
    }

    // Pushes one event addressed to the runtime's own window, then runs a frame so the loop reads
    // it before the next key is sent.
    void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(runtime.window()->sdlWindow());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = mod;
        // A failed ASSERT leaves only this helper, so the calling test runs on after it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        runtime.advanceToNextFrame();
    }
    void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        key(SDL_KEYDOWN, sym, mod);
        key(SDL_KEYUP, sym, mod);
    }
    std::string focused() {
        auto f = FocusManager::focus();
        return f ? f->name() : "none";
    }

    platform::Runtime runtime{scene_test::windowOptions(240, 120)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::vector<std::shared_ptr<Button>> buttons;
    test::ListenerSpy spy;
};

TEST_F(FocusWindowTest, TabMovesFocusBetweenButtonsAndSpaceTriggersTheFocusedOne) {
    press(SDLK_TAB);
    EXPECT_EQ(focused(), "first");
    press(SDLK_TAB);
    EXPECT_EQ(focused(), "second");
    press(SDLK_SPACE);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"second"});
    press(SDLK_TAB, KMOD_SHIFT);
    EXPECT_EQ(focused(), "first");
    // Shift+Tab left focus on "first", so two Tabs go to "second" and round to "first" again.
    press(SDLK_TAB);
    press(SDLK_TAB);
    EXPECT_EQ(focused(), "first") << "wrapped";
    // Down and up are sent apart so that the pressed state can be checked between them.
    key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_EQ(buttons[0]->currentState(), "down");
    key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"second", "first"}));
}

} // namespace
