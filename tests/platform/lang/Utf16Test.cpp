/*
 * Checks how positions counted in UTF-16 code units map onto UTF-8 bytes, and that text survives
 * the trip through UTF-16 and back.
 */
#include "platform/lang/Utf16.h"
#include "platform/lang/Value.h"

#include <gtest/gtest.h>

using platform::lang::Utf16;

TEST(Utf16, CountsCodeUnitsAcrossASurrogatePair) {
    // In bytes the text is 1 + 4 + 1 + 3 = 9, in code units 1 + 2 + 1 + 1 = 5. The literal is
    // split because a hex escape takes in every hex digit after it, and b is one.
    const std::string text = "a\xF0\x9F\x98\x80"
                             "b\xE4\xB8\xAD"; // a, U+1F600, b, U+4E2D
    EXPECT_EQ(Utf16::length(text), 5u);
    EXPECT_EQ(platform::lang::Value(text).get("length").toInt32(), 5);
    EXPECT_EQ(Utf16::byteOffset(text, 1), 1u);
    EXPECT_EQ(Utf16::byteOffset(text, 2), 1u); // inside the pair: start of its character
    EXPECT_EQ(Utf16::byteOffset(text, 3), 5u);
    EXPECT_EQ(Utf16::byteOffset(text, 99), text.size());
    EXPECT_EQ(Utf16::unitOffset(text, 5), 3u);
    EXPECT_EQ(Utf16::substr(text, 1, 3), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16::substr(text, 3, 5), "b\xE4\xB8\xAD");

    std::u16string units = Utf16::toUtf16(text);
    ASSERT_EQ(units.size(), 5u);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, join 0xD800 and its lower ten, 0x200,
    // join 0xDC00.
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(units[2], 0xDE00);
    EXPECT_EQ(Utf16::toUtf8(units), text);
    // A lone surrogate cannot be encoded and becomes U+FFFD.
    EXPECT_EQ(Utf16::toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
