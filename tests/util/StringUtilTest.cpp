/*
 * Checks StringUtil: comparing, trimming, prefixes, replacing, searching and padding. Much of it
 * concerns empty arguments and characters outside ASCII, where counting bytes, UTF-16 units or
 * whole characters gives different answers.
 */
#include "util/StringUtil.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using util::StringUtil;

TEST(StringUtil, ComparesWithOrWithoutCase) {
    EXPECT_FALSE(StringUtil::stringsAreEqual("abc", "ABC", true));
    EXPECT_TRUE(StringUtil::stringsAreEqual("abc", "ABC", false));
    EXPECT_TRUE(StringUtil::stringsAreEqual("abc", "abc", true));
    EXPECT_FALSE(StringUtil::stringsAreEqual("abc", "abcd", false));
}

TEST(StringUtil, TrimsControlCharactersAndSpacesOnly) {
    EXPECT_EQ(StringUtil::trim(" \t\r\n \x01"), "");
    EXPECT_EQ(StringUtil::trim("  a b \n"), "a b");
    EXPECT_EQ(StringUtil::ltrim("  a "), "a ");
    EXPECT_EQ(StringUtil::rtrim("  a "), "  a");
    // A no-break space is above 32 and stops the trim at either end.
    EXPECT_EQ(StringUtil::trim("\u00A0x\u00A0 "), "\u00A0x\u00A0");
}

TEST(StringUtil, PrefixesAndSuffixes) {
    EXPECT_TRUE(StringUtil::beginsWith("anything", ""));
    EXPECT_TRUE(StringUtil::beginsWith("abc", "ab"));
    EXPECT_FALSE(StringUtil::beginsWith("a", "ab"));
    EXPECT_TRUE(StringUtil::endsWith("x", ""));
    EXPECT_FALSE(StringUtil::endsWith("a", "ba"));
    EXPECT_TRUE(StringUtil::endsWith("abc", "bc"));
}

TEST(StringUtil, ReplacesEveryOccurrenceWithoutOverlap) {
    // Matches are taken from left to right without overlap, so "aaa" uses its first two letters
    // and keeps the third. An empty search text puts the replacement between characters, not at
    // the ends, and does not split a character that needs two UTF-16 units.
    struct Case {
        const char* input;
        const char* replace;
        const char* with;
        const char* expected;
    } cases[] = {
        {"a.b.c", ".", "-", "a-b-c"},
        {"abc", "", "-", "a-b-c"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"", "", "-", ""},
        {"\u4E2D\U0001F600", "", "|", "\u4E2D|\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::replace(c.input, c.replace, c.with), c.expected)
            << c.input << " / " << c.replace;
    EXPECT_EQ(StringUtil::remove("banana", "an"), "ba");
}

TEST(StringUtil, HasValueAndContains) {
    // A missing string and an empty one are treated alike.
    EXPECT_FALSE(StringUtil::stringHasValue(std::nullopt));
    EXPECT_FALSE(StringUtil::stringHasValue(std::string()));
    EXPECT_TRUE(StringUtil::stringHasValue(std::string("x")));
    EXPECT_TRUE(StringUtil::contains("abc", ""));
    EXPECT_TRUE(StringUtil::contains("abc", "bc"));
    EXPECT_FALSE(StringUtil::contains("abc", "cb"));
}

TEST(StringUtil, AddStringPadsToTheLengthInCodeUnits) {
    EXPECT_EQ(StringUtil::addString("5", 3), "500");
    EXPECT_EQ(StringUtil::addString("12345", 3), "12345");
    // The filler is appended whole until the length is reached: "a", "axy" (3), "axyxy" (5). The
    // result may therefore exceed the 4 asked for.
    EXPECT_EQ(StringUtil::addString("a", 4, "xy"), "axyxy");
    // The filler counts in UTF-16 code units: one character outside the basic plane is two.
    EXPECT_EQ(StringUtil::addString("a", 3, "\U0001F600"), "a\U0001F600");
    // Any text is already longer than a negative length, so nothing is added.
    EXPECT_EQ(StringUtil::addString("a", -5, "x"), "a");
}

TEST(StringUtil, AddStringWithAnEmptyFillerReturnsTheTextUnchanged) {
    // An empty filler could not bring the text to length 3, so the padding has to stop at once
    // instead of repeating without end.
    EXPECT_EQ(StringUtil::addString("5", 3, ""), "5");
}
