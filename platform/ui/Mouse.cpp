#include "platform/ui/Mouse.h"

#include "platform/lang/Error.h"
#include "platform/ui/MouseCursor.h"

#include <SDL2/SDL.h>

namespace platform::ui {

namespace {
std::string& current() {
    static std::string c = MouseCursor::AUTO;
    return c;
}

// The cursor made last. NOTE: SDL frees every cursor when its video subsystem
// stops; SDL_FreeCursor ignores one it no longer knows, so freeing is safe then.
SDL_Cursor* gShown = nullptr;
} // namespace

const std::string& Mouse::cursor() {
    return current();
}

void Mouse::setCursor(std::string_view cursor) {
    SDL_SystemCursor id;
    if (cursor == MouseCursor::AUTO || cursor == MouseCursor::ARROW)
        id = SDL_SYSTEM_CURSOR_ARROW;
    else if (cursor == MouseCursor::BUTTON || cursor == MouseCursor::HAND)
        id = SDL_SYSTEM_CURSOR_HAND;
    else if (cursor == MouseCursor::IBEAM)
        id = SDL_SYSTEM_CURSOR_IBEAM;
    else
        throw lang::ArgumentError("Error #2008: Parameter cursor must be one of the accepted values.", 2008);
    current() = cursor;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Cursor* c = SDL_CreateSystemCursor(id)) {
        SDL_SetCursor(c);
        if (gShown) SDL_FreeCursor(gShown);
        gShown = c;
    }
}

void Mouse::hide() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void Mouse::show() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

} // namespace platform::ui
