#include "platform/display/Screen.h"

#include <SDL2/SDL.h>

#include <string_view>

namespace platform::display {

namespace {
int gMadeUpWidth = 1024, gMadeUpHeight = 768;
} // namespace

void Screen::setMadeUpSize(int width, int height) {
    gMadeUpWidth = width;
    gMadeUpHeight = height;
}

std::shared_ptr<Screen> Screen::mainScreen() {
    SDL_Rect whole, usable;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // The off-screen driver's display is a made-up one: a window the size of the
    // default keeps headless pictures the same on every machine.
    if (!driver || std::string_view(driver) == "offscreen" || SDL_GetDisplayBounds(0, &whole) != 0) {
        const geom::Rectangle fallback(0, 0, gMadeUpWidth, gMadeUpHeight);
        return std::make_shared<Screen>(fallback, fallback);
    }
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = whole;
    return std::make_shared<Screen>(geom::Rectangle(whole.x, whole.y, whole.w, whole.h),
                                    geom::Rectangle(usable.x, usable.y, usable.w, usable.h));
}

} // namespace platform::display
