/*
 * Gives names to numeric key codes, so that key handling can compare against constants. The codes
 * identify keys, not characters: outside letters, digits and a few control keys they differ from
 * ASCII, so a typed character cannot stand in for one.
 */
#pragma once

#include <cstdint>

namespace platform::ui {

// The runtime's key codes, as "keyDown"/"keyUp" carry them in `keyCode`.
// Letters and digits use their upper-case ASCII codes.
struct Keyboard {
    static constexpr uint32_t BACKSPACE = 8;
    static constexpr uint32_t TAB = 9;
    static constexpr uint32_t ENTER = 13;
    static constexpr uint32_t COMMAND = 15;
    // One code serves both Shift keys; the same holds for Control and Alternate.
    static constexpr uint32_t SHIFT = 16;
    static constexpr uint32_t CONTROL = 17;
    static constexpr uint32_t ALTERNATE = 18;
    static constexpr uint32_t PAUSE = 19;
    static constexpr uint32_t CAPS_LOCK = 20;
    static constexpr uint32_t ESCAPE = 27;
    static constexpr uint32_t SPACE = 32;
    static constexpr uint32_t PAGE_UP = 33;
    static constexpr uint32_t PAGE_DOWN = 34;
    static constexpr uint32_t END = 35;
    static constexpr uint32_t HOME = 36;
    // The arrow keys, not to be confused with KeyLocation::LEFT and RIGHT, which are 1 and 2.
    static constexpr uint32_t LEFT = 37;
    static constexpr uint32_t UP = 38;
    static constexpr uint32_t RIGHT = 39;
    static constexpr uint32_t DOWN = 40;
    static constexpr uint32_t INSERT = 45;
    // 46 is the full stop in ASCII; that key is PERIOD, 190, here.
    static constexpr uint32_t DELETE = 46;
    static constexpr uint32_t NUMBER_0 = 48; // NUMBER_1 .. NUMBER_9 follow
    // Other letters are found by offset: C is A + 2, or 67.
    static constexpr uint32_t A = 65;        // B .. Z follow
    static constexpr uint32_t Z = 90;
    // Lower-case ASCII letters overlap this range and the function keys: 'a' is 97, the code of
    // NUMPAD_1.
    static constexpr uint32_t NUMPAD_0 = 96; // NUMPAD_1 .. NUMPAD_9 follow
    static constexpr uint32_t NUMPAD_MULTIPLY = 106;
    static constexpr uint32_t NUMPAD_ADD = 107;
    // Differs from ENTER, so code that accepts either key must test both.
    static constexpr uint32_t NUMPAD_ENTER = 108;
    static constexpr uint32_t NUMPAD_SUBTRACT = 109;
    static constexpr uint32_t NUMPAD_DECIMAL = 110;
    static constexpr uint32_t NUMPAD_DIVIDE = 111;
    // Fn is F1 + n - 1, which makes F5 116.
    static constexpr uint32_t F1 = 112; // F2 .. F15 follow
    static constexpr uint32_t F15 = 126;
    static constexpr uint32_t NUM_LOCK = 144;
    static constexpr uint32_t SCROLL_LOCK = 145;
    static constexpr uint32_t SEMICOLON = 186;
    static constexpr uint32_t EQUAL = 187;
    static constexpr uint32_t COMMA = 188;
    static constexpr uint32_t MINUS = 189;
    static constexpr uint32_t PERIOD = 190;
    static constexpr uint32_t SLASH = 191;
    static constexpr uint32_t BACKQUOTE = 192;
    static constexpr uint32_t LEFTBRACKET = 219;
    static constexpr uint32_t BACKSLASH = 220;
    static constexpr uint32_t RIGHTBRACKET = 221;
    static constexpr uint32_t QUOTE = 222;
    // Keys of handheld devices; no desktop keyboard sends them.
    static constexpr uint32_t MENU = 16777234;
    // These codes do not fit in 16 bits, so key codes need the full uint32_t.
    static constexpr uint32_t BACK = 16777238;
    static constexpr uint32_t SEARCH = 16777247;
};

} // namespace platform::ui
