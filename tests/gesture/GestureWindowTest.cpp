// Gestures on the real window path: SDL mouse events in SDL's queue, read by the
// runtime's loop, turned into touches by the scene driver's touch processor.
#include "gesture/GestureManager.h"

#include "gesture/GestureTestKit.h"
#include "gesture/data/PanGesture.h"
#include "gesture/data/TapGesture.h"
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Stage3D.h"
#include "platform/runtime/Window.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

using gesture::data::PanGesture;
using gesture::data::TapGesture;
using testing::ElementsAre;

namespace {

// The quad covers x 100 to 200 and y 100 to 150 of a 400 x 300 window, so the press at (120, 120)
// used by both tests lands on it.
class GestureWindowTest : public testing::Test {
  protected:
    GestureWindowTest() {
        // The driver has to exist first, since the quad is hung on its stage; the runtime it
        // starts on is a member, built before this body runs.
        driver = scene_test::startWindowDriver(runtime);
        quad->setX(100);
        quad->setY(100);
        driver->stage()->addChild(quad);
        auto vars = gesture::data::GestureVars::create();
        vars->onPan(PanGesture::create(record("began"), record("changed"), record("ended")))
            .onTap(TapGesture::create(record("recognized")));
        gesture::GestureManager::add(quad, vars->vars());
    }
    ~GestureWindowTest() override {
        // The gestures come off while the driver still stands. The loop below then disposes
        // whatever driver is current until none is left, so it relies on dispose() changing what
        // current() returns.
        gesture::GestureManager::removeAll(quad);
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
    }

    platform::lang::FunctionPtr record(std::string tag) {
        return platform::lang::Function::fromLambda([this, tag](const platform::lang::Value& e) {
            auto event = e.asNative<gesture::events::VornGestureEvent>();
            std::string line = tag;
            // The movement is logged for "changed" alone, cut to whole numbers, so the expected
            // lines stay free of decimals.
            if (tag == "changed")
                line += " " + std::to_string(int(event->dx)) + "," + std::to_string(int(event->dy));
            log.push_back(line);
        });
    }
    // Queues a left-button event or a motion in SDL's own queue; the loop reads it.
    void push(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The event carries the ID of the runtime's own window, as an event that SDL itself
            // made for that window would.
            event.motion.windowID = SDL_GetWindowID(runtime.window()->sdlWindow());
            event.motion.x = x;
            event.motion.y = y;
            // A drag is motion with the left button held, so the mask says so in the motion event
            // itself.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = SDL_GetWindowID(runtime.window()->sdlWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. A failed assertion leaves push() only, so frame() would still
        // advance.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Each input in a frame of its own.
    void frame(Uint32 type, int x, int y) {
        push(type, x, y);
        runtime.advanceToNextFrame();
    }

    platform::Runtime runtime{scene_test::windowOptions(400, 300)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<scene::display::Quad> quad = std::make_shared<scene::display::Quad>(100, 50);
    std::vector<std::string> log;
};

} // namespace

TEST_F(GestureWindowTest, AClickIsOneTap) {
    frame(SDL_MOUSEBUTTONDOWN, 120, 120);
    frame(SDL_MOUSEBUTTONUP, 120, 120);
    EXPECT_THAT(log, ElementsAre("recognized"));
}

TEST_F(GestureWindowTest, ADragIsAPanWithEveryMovementAndNoTap) {
    frame(SDL_MOUSEBUTTONDOWN, 120, 120);
    frame(SDL_MOUSEMOTION, 125, 121);
    frame(SDL_MOUSEMOTION, 135, 121);
    // Two movements in one frame: the processor reports each in a pass of its own.
    push(SDL_MOUSEMOTION, 140, 123);
    frame(SDL_MOUSEMOTION, 150, 130);
    frame(SDL_MOUSEBUTTONUP, 152, 130);
    // Each change is measured from the previous position: 120,120 to 125,121 gives 5,1. The two
    // motions queued for one frame stay apart as 5,2 and 10,7 instead of merging into 15,9, and
    // the release at 152 adds a last 2,0 before "ended".
    EXPECT_THAT(log, ElementsAre("began", "changed 5,1", "changed 10,0", "changed 5,2", "changed 10,7",
                                 "changed 2,0", "ended"));
}
