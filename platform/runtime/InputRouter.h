#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>

namespace platform::display {
class Stage;
}

namespace platform::runtime {

// Turns SDL's input events into the native stage's events: the mouse (down, move,
// up, wheel, leave), touches, and keys with the runtime's key codes.
class InputRouter {
  public:
    explicit InputRouter(display::Stage& stage) : mStage(stage) {}

    // Mouse events carry this many wheel lines per notch of the wheel.
    static constexpr int kLinesPerNotch = 3;

    void handle(const SDL_Event& event);

  private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void mouseWheel(const SDL_MouseWheelEvent& e);
    void mouseLeave();
    void touch(const SDL_TouchFingerEvent& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    bool touchMode() const;

    display::Stage& mStage;
    uint32_t mButtons = 0;
    // SDL's finger ids to the runtime's touch point ids; each new touch gets the next id.
    std::map<SDL_FingerID, int32_t> mTouches;
    int32_t mNextTouchId = 0;
    SDL_FingerID mPrimaryFinger = 0;
    bool mHasPrimary = false;
};

} // namespace platform::runtime
