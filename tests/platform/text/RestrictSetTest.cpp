/*
 * Checks which characters a restrict pattern accepts, one pattern and one character per table row:
 * ranges, exclusions after a caret, and backslash escapes.
 */
#include "platform/text/RestrictSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::text::RestrictSet;

TEST(RestrictSet, FollowsTheRuntimesGrammar) {
    struct Case {
        std::optional<std::string> restrict;
        char32_t c;
        bool accepted;
    };
    // A range written backwards, z-a, still accepts q between its ends, and a lone caret accepts x
    // because it excludes nothing.
    const Case cases[] = {
        {std::nullopt, U'x', true}, {"", U'a', false},      {"a-z", U'm', true},    {"a-z", U'M', false},
        {"^0-9", U'5', false},      {"^0-9", U'a', true},   {"A-Z^Q", U'Q', false}, {"A-Z^Q", U'R', true},
        {"\\-", U'-', true},        {"a\\-z", U'b', false}, {"a\\-z", U'z', true},  {"\\^", U'^', true},
        {"0-9\\\\", U'\\', true},   {"z-a", U'q', true},    {"一-龥", U'你', true}, {"^", U'x', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestrictSet(c.restrict).accepts(c.c), c.accepted)
            << (c.restrict ? *c.restrict : "null") << " / U+" << std::hex << uint32_t(c.c);
}
