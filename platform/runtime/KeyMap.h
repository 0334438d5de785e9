#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace platform::runtime {

// Translates SDL key symbols into the runtime's key codes (platform::ui::Keyboard),
// key locations and character codes. The table follows a US layout for the keys
// whose codes name punctuation; SDL already reports the layout's own letters.
class KeyMap {
  public:
    // 0 for keys the runtime has no code for.
    static uint32_t keyCode(SDL_Keycode sym);
    static uint32_t keyLocation(SDL_Keycode sym);
    // The character the key types with these modifiers (Shift, Caps Lock), or 0.
    static uint32_t charCode(SDL_Keycode sym, uint16_t mod);
};

} // namespace platform::runtime
