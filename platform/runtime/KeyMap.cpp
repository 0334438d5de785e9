/*
 * Maps SDL key symbols to codes, locations and characters by range arithmetic and switches,
 * without any state. The three lookups are independent and complete each other: the keypad's Enter
 * has the same code and character as the main Enter, and only its location differs. A key that no
 * rule matches gives 0 as code and character, and STANDARD as location. Characters are worked out
 * from the symbol and the modifiers, not from SDL's text input.
 */
#include "platform/runtime/KeyMap.h"

#include "platform/ui/KeyLocation.h"
#include "platform/ui/Keyboard.h"

#include <SDL2/SDL_keycode.h>

namespace platform::runtime {

using platform::ui::Keyboard;
using platform::ui::KeyLocation;

// Keys whose symbols run consecutively in SDL are mapped by offset, the rest by the switch. This
// needs the Keyboard codes to be consecutive too: SDLK_c is 2 past SDLK_a and becomes Keyboard::A
// + 2.
uint32_t KeyMap::keyCode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return Keyboard::A + static_cast<uint32_t>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return Keyboard::NUMBER_0 + static_cast<uint32_t>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Keyboard::F1 + static_cast<uint32_t>(sym - SDLK_F1);
    // SDL numbers F13 onwards in a separate run from F1 to F12, so these need their own offset:
    // F14 gives F1 + 12 + 1.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return Keyboard::F1 + 12 + static_cast<uint32_t>(sym - SDLK_F13);
    // SDL places keypad 0 after 9, so the run starts at 1 and 0 is a case below. Keypad 5 gives
    // NUMPAD_0 + 1 + 4.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return Keyboard::NUMPAD_0 + 1 + static_cast<uint32_t>(sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_BACKSPACE:
        return Keyboard::BACKSPACE;
    case SDLK_TAB:
        return Keyboard::TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Keyboard::ENTER;
    // Left and right modifiers share a code; keyLocation() tells them apart.
    case SDLK_LGUI:
    case SDLK_RGUI:
        return Keyboard::COMMAND;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return Keyboard::ALTERNATE;
    case SDLK_PAUSE:
        return Keyboard::PAUSE;
    case SDLK_CAPSLOCK:
        return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE:
        return Keyboard::ESCAPE;
    case SDLK_SPACE:
        return Keyboard::SPACE;
    case SDLK_PAGEUP:
        return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN:
        return Keyboard::PAGE_DOWN;
    case SDLK_END:
        return Keyboard::END;
    case SDLK_HOME:
        return Keyboard::HOME;
    case SDLK_LEFT:
        return Keyboard::LEFT;
    case SDLK_UP:
        return Keyboard::UP;
    case SDLK_RIGHT:
        return Keyboard::RIGHT;
    case SDLK_DOWN:
        return Keyboard::DOWN;
    case SDLK_INSERT:
        return Keyboard::INSERT;
    case SDLK_DELETE:
        return Keyboard::DELETE;
    case SDLK_KP_0:
        return Keyboard::NUMPAD_0;
    case SDLK_KP_MULTIPLY:
        return Keyboard::NUMPAD_MULTIPLY;
    case SDLK_KP_PLUS:
        return Keyboard::NUMPAD_ADD;
    case SDLK_KP_MINUS:
        return Keyboard::NUMPAD_SUBTRACT;
    case SDLK_KP_PERIOD:
        return Keyboard::NUMPAD_DECIMAL;
    case SDLK_KP_DIVIDE:
        return Keyboard::NUMPAD_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return Keyboard::NUM_LOCK;
    case SDLK_SCROLLLOCK:
        return Keyboard::SCROLL_LOCK;
    case SDLK_SEMICOLON:
        return Keyboard::SEMICOLON;
    case SDLK_EQUALS:
        return Keyboard::EQUAL;
    case SDLK_COMMA:
        return Keyboard::COMMA;
    case SDLK_MINUS:
        return Keyboard::MINUS;
    case SDLK_PERIOD:
        return Keyboard::PERIOD;
    case SDLK_SLASH:
        return Keyboard::SLASH;
    case SDLK_BACKQUOTE:
        return Keyboard::BACKQUOTE;
    case SDLK_LEFTBRACKET:
        return Keyboard::LEFTBRACKET;
    case SDLK_BACKSLASH:
        return Keyboard::BACKSLASH;
    case SDLK_RIGHTBRACKET:
        return Keyboard::RIGHTBRACKET;
    case SDLK_QUOTE:
        return Keyboard::QUOTE;
    case SDLK_AC_BACK:
        return Keyboard::BACK;
    case SDLK_MENU:
        return Keyboard::MENU;
    case SDLK_AC_SEARCH:
        return Keyboard::SEARCH;
    default:
        return 0;
    }
}

uint32_t KeyMap::keyLocation(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
    case SDLK_LGUI:
        return KeyLocation::LEFT;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_RGUI:
        return KeyLocation::RIGHT;
    default:
        break;
    }
    // In SDL's numbering this run holds the basic keypad operators, Enter, the digits and the
    // period. Num Lock lies just before it and is tested by itself.
    if ((sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD) || sym == SDLK_NUMLOCKCLEAR)
        return KeyLocation::NUM_PAD;
    return KeyLocation::STANDARD;
}

namespace {
// The US layout's shifted characters for the unshifted printable ones.
char shifted(char c) {
    // The two strings pair up by index, so they must keep the same length and order: ';' is at
    // index 15 and gives ':'.
    static constexpr const char* kPlain = "1234567890-=[]\\;',./`";
    static constexpr const char* kShifted = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; kPlain[i]; ++i)
        if (kPlain[i] == c) return kShifted[i];
    // Characters without a pair, such as the space, come back unchanged.
    return c;
}
} // namespace

uint32_t KeyMap::charCode(SDL_Keycode sym, uint16_t mod) {
    bool shift = (mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Shift and Caps Lock cancel out: either alone gives upper case, both together lower case.
        // With one of them SDLK_c, 99, becomes 99 - 97 + 65 = 67, 'C'.
        bool upper = shift != ((mod & KMOD_CAPS) != 0);
        return static_cast<uint32_t>(upper ? sym - 'a' + 'A' : sym);
    }
    // Keypad digits ignore the modifiers, so neither Shift nor Num Lock changes the character.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + static_cast<uint32_t>(sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_DELETE:
        return 127;
    case SDLK_KP_0:
        return '0';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_PERIOD:
        return '.';
    case SDLK_KP_DIVIDE:
        return '/';
    default:
        break;
    }
    // Symbols in this range equal their ASCII codes, and only Shift affects them, not Caps Lock.
    // Arrow, function and modifier keys have symbols far above it and give 0.
    if (sym >= 32 && sym < 127) return static_cast<uint32_t>(shift ? shifted(static_cast<char>(sym)) : sym);
    return 0;
}

} // namespace platform::runtime
