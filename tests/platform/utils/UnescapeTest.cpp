#include "platform/utils/Unescape.h"

#include <gtest/gtest.h>

using platform::utils::unescape;

TEST(Unescape, DecodesEscapesAndLeavesMalformedOnesAlone) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"file:///a%20b/c.png", "file:///a b/c.png"},
        {"plain", "plain"},
        // UTF-8 byte runs decode as UTF-8: file addresses escape names that way.
        {"%E4%B8%AD%E6%96%87.mp3", "\xE4\xB8\xAD\xE6\x96\x87.mp3"},
        // Bytes that are not UTF-8 stand for U+0000..U+00FF.
        {"caf%E9", "caf\xC3\xA9"},
        {"%C3%A9%E9", "\xC3\xA9\xC3\xA9"},
        {"%u4E2D%u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"%uD83D%uDE00", "\xF0\x9F\x98\x80"},
        {"%u4E2D%41", "\xE4\xB8\xAD"
                      "A"},
        {"100%", "100%"},
        {"%G1%4", "%G1%4"},
        {"%u12G4", "%u12G4"},
        {"%2", "%2"},
        {"%25", "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unescape(c.in), c.out) << c.in;
}
