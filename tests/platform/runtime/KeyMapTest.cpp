/*
 * Checks how SDL key symbols turn into the numbers a keyboard event reports: key code, location
 * and character code. A table drives the first two through one parameterised test, while the
 * character code has a test of its own because it also depends on the modifier state. The
 * functions under test are static, so no window or runtime has to exist.
 */
#include "platform/runtime/KeyMap.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

using platform::runtime::KeyMap;

namespace {

struct KeyCase {
    SDL_Keycode sym;
    uint32_t keyCode;
    // 0 for a plain key, 1 and 2 for the left and right of a pair, 3 for the keypad. It separates
    // keys that share a code, such as Return (13, 0) and keypad Enter (13, 3).
    uint32_t location;
};

class KeyCodes : public testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(KeyCodes, MapToTheRuntimesCodes) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(KeyMap::keyCode(c.sym), c.keyCode) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(KeyMap::keyLocation(c.sym), c.location) << SDL_GetKeyName(c.sym);
}

// SDLK_VOLUMEUP stands for a key without a mapping: it must give 0 and 0 rather than fail.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodes,
    testing::Values(KeyCase{SDLK_a, 65, 0}, KeyCase{SDLK_z, 90, 0}, KeyCase{SDLK_0, 48, 0},
                    KeyCase{SDLK_9, 57, 0}, KeyCase{SDLK_RETURN, 13, 0}, KeyCase{SDLK_KP_ENTER, 13, 3},
                    KeyCase{SDLK_ESCAPE, 27, 0}, KeyCase{SDLK_SPACE, 32, 0}, KeyCase{SDLK_TAB, 9, 0},
                    KeyCase{SDLK_BACKSPACE, 8, 0}, KeyCase{SDLK_LEFT, 37, 0}, KeyCase{SDLK_UP, 38, 0},
                    KeyCase{SDLK_RIGHT, 39, 0}, KeyCase{SDLK_DOWN, 40, 0}, KeyCase{SDLK_DELETE, 46, 0},
                    KeyCase{SDLK_LSHIFT, 16, 1}, KeyCase{SDLK_RSHIFT, 16, 2}, KeyCase{SDLK_LCTRL, 17, 1},
                    KeyCase{SDLK_RALT, 18, 2}, KeyCase{SDLK_F1, 112, 0}, KeyCase{SDLK_F12, 123, 0},
                    KeyCase{SDLK_F15, 126, 0}, KeyCase{SDLK_KP_0, 96, 3}, KeyCase{SDLK_KP_9, 105, 3},
                    KeyCase{SDLK_KP_PERIOD, 110, 3}, KeyCase{SDLK_HOME, 36, 0}, KeyCase{SDLK_PAGEDOWN, 34, 0},
                    KeyCase{SDLK_SEMICOLON, 186, 0}, KeyCase{SDLK_QUOTE, 222, 0},
                    KeyCase{SDLK_AC_BACK, 16777238, 0}, KeyCase{SDLK_VOLUMEUP, 0, 0}));

TEST(KeyMap, CharCodesFollowShiftAndCapsLock) {
    EXPECT_EQ(KeyMap::charCode(SDLK_a, KMOD_NONE), uint32_t('a'));
    EXPECT_EQ(KeyMap::charCode(SDLK_a, KMOD_LSHIFT), uint32_t('A'));
    EXPECT_EQ(KeyMap::charCode(SDLK_a, KMOD_CAPS), uint32_t('A'));
    // Shift and Caps Lock cancel each other for letters, so the result is lower case again.
    EXPECT_EQ(KeyMap::charCode(SDLK_a, KMOD_CAPS | KMOD_RSHIFT), uint32_t('a'));
    EXPECT_EQ(KeyMap::charCode(SDLK_1, KMOD_SHIFT), uint32_t('!'));
    EXPECT_EQ(KeyMap::charCode(SDLK_SLASH, KMOD_SHIFT), uint32_t('?'));
    EXPECT_EQ(KeyMap::charCode(SDLK_KP_7, KMOD_NONE), uint32_t('7'));
    EXPECT_EQ(KeyMap::charCode(SDLK_RETURN, KMOD_NONE), 13u);
    EXPECT_EQ(KeyMap::charCode(SDLK_DELETE, KMOD_NONE), 127u);
    EXPECT_EQ(KeyMap::charCode(SDLK_LEFT, KMOD_NONE), 0u);
    EXPECT_EQ(KeyMap::charCode(SDLK_F1, KMOD_NONE), 0u);
}
