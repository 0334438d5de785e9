/*
 * Feeds hand-made SDL events to the runtime and checks the events that listeners on the stage and
 * the application then receive. The fixture runs one turn first, its helpers build the SDL
 * structures, and a spy records each call in order, so tests compare the list of tags and then
 * look into single events by index. The last two tests need no runtime: they check which values
 * the settings of the stage, mouse and touch input accept, and when a change of full screen is
 * announced.
 */
#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/lang/Error.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::events;
using platform::ui::Multitouch;
using testing::ElementsAre;

namespace {

class StageInputTest : public testing::Test {
  protected:
    test::ManualRuntime runtime;
    test::ListenerSpy spy;

    // The first turn sends the start-up resize and activate events. Letting it pass before a test
    // adds its listeners keeps those events out of the spy.
    void SetUp() override { runtime.runOnce(); }
    // The input mode is static and outlives the fixture, so a test that switches to touch points
    // must not pass that on to the next one.
    void TearDown() override { Multitouch::setInputMode("gesture"); }

    // The index counts recorded calls across all the types listened for, in order of arrival. An
    // index past the end throws from at().
    template <typename E> std::shared_ptr<E> event(size_t i) {
        return spy.calls().at(i).args.at(0).asNative<E>();
    }

    void listen(std::initializer_list<const char*> types) {
        for (auto t : types)
            runtime.stage()->addEventListener(t, spy.listener(t));
    }

    void send(SDL_Event e) { runtime.handleEvent(e); }

    // The argument which names the source device; SDL_TOUCH_MOUSEID marks a mouse event that SDL
    // made out of a touch.
    static SDL_Event button(bool down, int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. On the
    // 1024 x 768 stage, 0.25 and 0.5 become 256 and 384.
    static SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 0.5f;
        return e;
    }
    static SDL_Event window(uint8_t what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
};

} // namespace

TEST_F(StageInputTest, KeysCarryTheRuntimesCodesAndKeyDownCanBeCancelled) {
    listen({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;
    e.key.keysym.mod = KMOD_LSHIFT | KMOD_LCTRL;
    send(e);
    // The symbol and modifiers stay in the structure, so changing the type is enough to release
    // the same key.
    e.type = SDL_KEYUP;
    send(e);
    ASSERT_EQ(spy.calls().size(), 2u);
    auto down = event<KeyboardEvent>(0);
    EXPECT_EQ(down->type(), "keyDown");
    // The key code names the key and ignores Shift; the character code follows it and gives a
    // capital Q.
    EXPECT_EQ(down->keyCode(), 81u);
    EXPECT_EQ(down->charCode(), uint32_t('Q'));
    EXPECT_TRUE(down->shiftKey());
    EXPECT_TRUE(down->ctrlKey());
    EXPECT_FALSE(down->altKey());
    EXPECT_TRUE(down->cancelable());
    EXPECT_EQ(event<KeyboardEvent>(1)->type(), "keyUp");
}

TEST_F(StageInputTest, MouseButtonsMotionWheelAndLeave) {
    listen({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_WHEEL,
            Event::MOUSE_LEAVE});
    send(button(true, 10, 20));
    SDL_Event move{};
    // The motion's own button state is left at zero, so the buttonDown() expected below has to
    // come from the press sent before it.
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 40;
    send(move);
    send(button(false, 30, 40));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One notch down; the event reports three units per notch, hence the delta of -3 below.
    wheel.wheel.y = -1;
    send(wheel);
    send(window(SDL_WINDOWEVENT_LEAVE));
    EXPECT_THAT(spy.tags(), ElementsAre("mouseDown", "mouseMove", "mouseUp", "mouseWheel", "mouseLeave"));
    EXPECT_EQ(event<MouseEvent>(0)->stageX(), 10);
    EXPECT_EQ(event<MouseEvent>(0)->localY(), 20);
    EXPECT_TRUE(event<MouseEvent>(1)->buttonDown());
    EXPECT_EQ(event<MouseEvent>(3)->delta(), -3);
    // The test puts no position in the wheel event, so it takes the one from the last motion. The
    // stage still reports that position after the pointer has left the window.
    EXPECT_EQ(event<MouseEvent>(3)->stageX(), 30);
    EXPECT_EQ(runtime.stage()->mouseX(), 30);
}

TEST_F(StageInputTest, TouchPointModeDeliversTouchesAndDropsTheirMouseCopies) {
    listen({TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, MouseEvent::MOUSE_DOWN});
    // Not in touch-point mode: no touch events (SDL's mouse copies act as the mouse).
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // Outside touch-point mode this copy is the sole sign of the touch, so it has to get through;
    // in touch-point mode the same kind of event is dropped, or one touch would be reported twice.
    send(button(true, 512, 384, SDL_TOUCH_MOUSEID));
    EXPECT_THAT(spy.tags(), ElementsAre("mouseDown"));
    spy.clear();

    Multitouch::setInputMode("touchPoint");
    // Finger 5 was never lifted, yet finger 7 must become the primary touch point: a finger that
    // went down before the mode was switched on does not count.
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    send(button(true, 256, 384, SDL_TOUCH_MOUSEID));
    send(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    send(finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
    EXPECT_THAT(spy.tags(), ElementsAre("touchBegin", "touchBegin", "touchMove", "touchEnd", "touchEnd"));
    auto first = event<TouchEvent>(0), second = event<TouchEvent>(1), moved = event<TouchEvent>(2);
    EXPECT_EQ(first->stageX(), 256);
    EXPECT_EQ(first->stageY(), 384);
    EXPECT_TRUE(first->isPrimaryTouchPoint());
    EXPECT_FALSE(second->isPrimaryTouchPoint());
    EXPECT_NE(first->touchPointID(), second->touchPointID());
    // The ID stays the same for as long as a finger is down and differs between fingers. The test
    // does not require it to equal SDL's own finger number.
    EXPECT_EQ(moved->touchPointID(), first->touchPointID());
    EXPECT_EQ(moved->stageY(), 192);
    EXPECT_EQ(first->sizeX(), 1.0);
    EXPECT_EQ(first->sizeY(), 1.0);
    EXPECT_FLOAT_EQ(first->pressure(), 0.5);
}

TEST_F(StageInputTest, ResizeAndFocusChanges) {
    listen({Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE});
    auto app = platform::desktop::NativeApplication::nativeApplication();
    auto appListener = spy.listener("app");
    app->addEventListener(Event::DEACTIVATE, appListener);
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)); // no change, no event
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    app->removeEventListener(Event::DEACTIVATE, appListener);
    // Losing focus is reported to the stage first and then to the application.
    EXPECT_THAT(spy.tags(), ElementsAre("resize", "deactivate", "app", "activate"));
    EXPECT_EQ(runtime.stage()->stageWidth(), 800);
    EXPECT_EQ(runtime.stage()->stageHeight(), 600);
}

TEST_F(StageInputTest, QuitEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // The request takes effect inside handleEvent: exiting() is already true without another turn
    // of the loop.
    send(e);
    EXPECT_TRUE(runtime.exiting());
    EXPECT_EQ(runtime.exitCode(), 0);
}

TEST(StageSettings, AcceptedValuesOnly) {
    platform::display::Stage stage;
    EXPECT_EQ(stage.frameRate(), 60);
    // A rate that is too high is clamped to 1000 and not refused, unlike the unknown names below,
    // which throw.
    stage.setFrameRate(5000);
    EXPECT_EQ(stage.frameRate(), 1000);
    stage.setScaleMode("noScale");
    EXPECT_THROW(stage.setScaleMode("stretch"), platform::lang::ArgumentError);
    // The refused value must leave the earlier one in place, so the check has to come before the
    // assignment.
    EXPECT_EQ(stage.scaleMode(), "noScale");
    EXPECT_THROW(stage.setDisplayState("maximised"), platform::lang::ArgumentError);
    EXPECT_THROW(Multitouch::setInputMode("pen"), platform::lang::ArgumentError);
    EXPECT_TRUE(platform::ui::Mouse::supportsCursor());
    platform::ui::Mouse::setCursor("button");
    EXPECT_EQ(platform::ui::Mouse::cursor(), "button");
    EXPECT_THROW(platform::ui::Mouse::setCursor("crosshair"), platform::lang::ArgumentError);
    // The cursor is static state as well, so it is put back for the tests that follow.
    platform::ui::Mouse::setCursor("auto");
}

TEST(StageSettings, FullScreenChangeIsAnnounced) {
    auto stage = std::make_shared<platform::display::Stage>();
    test::ListenerSpy spy;
    std::vector<bool> asked;
    // The handler is called only when the stage enters or leaves full screen. Going from one
    // full-screen state to the other calls it no further time and sends no event, so three
    // assignments give two of each.
    stage->setDisplayStateHandler([&](bool full) { asked.push_back(full); });
    stage->addEventListener(Event::FULLSCREEN, spy.listener("fullScreen"));
    stage->setDisplayState("fullScreenInteractive");
    stage->setDisplayState("fullScreen"); // still full screen
    stage->setDisplayState("normal");
    EXPECT_THAT(asked, ElementsAre(true, false));
    EXPECT_EQ(spy.count("fullScreen"), 2u);
}
