/*
 * Keeps one touch input mode for the whole process, "gesture" at first, and answers from SDL
 * whether touch is available.
 */
#include "platform/ui/Multitouch.h"

#include "platform/lang/Error.h"
#include "platform/ui/MultitouchInputMode.h"

#include <SDL2/SDL.h>

namespace platform::ui {

namespace {
std::string& mode() {
    static std::string m = MultitouchInputMode::GESTURE;
    return m;
}
} // namespace

const std::string& Multitouch::inputMode() {
    return mode();
}

// The check comes before the assignment, so a refused name leaves the mode unchanged.
void Multitouch::setInputMode(std::string_view m) {
    if (m != MultitouchInputMode::GESTURE && m != MultitouchInputMode::NONE &&
        m != MultitouchInputMode::TOUCH_POINT)
        throw lang::ArgumentError("Error #2008: Parameter inputMode must be one of the accepted values.",
                                  2008);
    mode() = m;
}

// False until SDL's video subsystem runs, so an early answer may change later.
bool Multitouch::supportsTouchEvents() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}

// A fixed figure, not one asked of the device.
int Multitouch::maxTouchPoints() {
    return supportsTouchEvents() ? 10 : 0;
}

} // namespace platform::ui
