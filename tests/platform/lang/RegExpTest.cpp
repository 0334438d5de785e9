/*
 * Checks regular expressions and the string functions built on them: replace, match, search and
 * split. Text is UTF-8, but indexes and lastIndex count UTF-16 code units, so a character outside
 * the basic plane counts as two and is never cut in half. With the "g" flag, exec() and test()
 * carry their position in lastIndex from call to call; the string functions look at the text from
 * its start whatever lastIndex holds, and differ in whether they reset it or leave it.
 */
#include "platform/lang/RegExp.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/StringRegex.h"
#include "platform/lang/Value.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Function;
using platform::lang::RegExp;
using platform::lang::Value;

namespace {

// U+1F600, two UTF-16 code units.
const std::string kGrin = "\xF0\x9F\x98\x80";

// Items of an Array as text, "<undefined>" for undefined ones.
std::vector<std::string> texts(const ArrayPtr& array) {
    std::vector<std::string> out;
    for (const Value& v : array->items())
        out.push_back(v.isUndefined() ? "<undefined>" : v.toString());
    return out;
}

// One search from the start of the input; index matters only when a match is expected.
struct MatchCase {
    const char* pattern;
    const char* flags;
    std::string input;
    std::optional<std::string> match; // nullopt: no match
    int index = 0;                    // UTF-16 code units
};

} // namespace

TEST(RegExp, MatchesWithTheRuntimesMeaning) {
    // In "a", U+1F600, "b" the emoji fills units 1 and 2, so "b" is at 3. In "版本 12.5" the digits
    // start at 3, although they lie seven bytes in.
    const std::vector<MatchCase> cases = {
        {R"(\${(.*)})", "gi", "Hi ${name} and ${x}!", "${name} and ${x}", 3}, // greedy
        {"(WIN|MAC|LNX)", "", "LNX 11,2,202,235", "LNX", 0},
        {"(WIN|MAC|LNX)", "", "Windows 10", std::nullopt},
        {"(WIN|MAC|LNX)", "i", "Windows 10", "Win", 0},
        {R"(\d+)", "sxgim", "版本 12.5", "12", 3},
        {R"([^\d+]$)", "sxgim", "12a", "a", 2},
        {R"([^\d+]$)", "sxgim", "123", std::nullopt},
        {R"([^\d+]$)", "sxgim", "1a\n2", "a", 1},      // "m": the end of a line
        {R"([^\d+]$)", "sxgi", "1a\n2", std::nullopt}, // without it only the end of the text
        {"a$", "", "a\n", std::nullopt},               // not before a final line feed either
        {"电压", "", "电流电压电阻", "电压", 2},
        {"b", "", "a" + kGrin + "b", "b", 3},
        {"b", "",
         "a\xff"
         "b",
         "b", 2}, // a malformed byte is no error
        {".", "", kGrin, kGrin, 0},
        {R"(\uD83D\uDE00|\u4e2d)", "", "a" + kGrin, kGrin, 1},
        {R"(\u4e2d\x41)", "", "中A", "中A", 0},
        {R"([\uD800-\uDBFF])", "", "a\uFFFD", "\uFFFD", 1}, // lone surrogates became U+FFFD in text
        {R"(\s+)", "", "中\u3000\u00a0文", "\u3000\u00a0", 1},
        {R"(\S+)", "", "\u3000\u2028ab c", "ab", 2},
        {R"([\s\d]+)", "", "x 1\u30002y", " 1\u30002", 1},
        {R"([^\S]+)", "", "ab\u3000 c", "\u3000 ", 2},
        {R"(\v)", "", "a\vb", "\v", 1},
        {R"(\w+)", "", "中文abc_1", "abc_1", 2}, // \w and \d stay ASCII
        {R"(\a\e)", "", "\aae", "ae", 1},        // an escaped letter without meaning is the letter
        {"a.c", "", "a\nc a\rc a\u2028c", std::nullopt},
        {"a.c", "s", "a\u2028c", "a\u2028c", 0},
        {"^b", "", "a\nb", std::nullopt},
        {"^b", "m", "a\rb", "b", 2},
        {"^b", "m", "a\u2029b", "b", 2},
        {"[]", "", "abc", std::nullopt},
        {"[^]+", "", "a\nb", "a\nb", 0},
        {"[[a]+", "", "x[a[", "[a[", 1},
        {R"((a)?\1b)", "", "b", "b", 0}, // a group that took no part matches empty
        {"éTÉ", "i", "L'ÉTÉ", "ÉTÉ", 2},
        {R"(\d+ # the digits
             [a-z])",
         "x", "12ab", "12a", 0},
        {"a b [ ]", "x", "ab ", "ab ", 0}, // white space inside a class counts
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string("/") + c.pattern + "/" + c.flags + " on \"" + c.input + "\"");
        RegExp re(c.pattern, c.flags);
        const Value result = re.exec(c.input);
        // No match is null, not an empty array.
        if (!c.match) {
            EXPECT_TRUE(result.isNull());
            continue;
        }
        // Asserted, since the lines below go through the array pointer.
        ASSERT_TRUE(result.isArray());
        EXPECT_EQ(result.asArray()->get(0).toString(), *c.match);
        EXPECT_EQ(result.get("index").toInt32(), c.index);
        EXPECT_EQ(result.get("input").toString(), c.input);
    }
}

TEST(RegExp, ReadsItsFlags) {
    RegExp re("\\d+", "sxgim");
    EXPECT_TRUE(re.global() && re.ignoreCase() && re.multiline() && re.dotall() && re.extended());
    EXPECT_EQ(re.source(), "\\d+");
    // Flags print in a fixed order, not in the order they were given.
    EXPECT_EQ(re.toString(), "/\\d+/gimsx");
    RegExp plain("a", "");
    EXPECT_FALSE(plain.global() || plain.ignoreCase() || plain.multiline() || plain.dotall() ||
                 plain.extended());
}

TEST(RegExp, GlobalExecWalksLastIndexInCodeUnits) {
    // Code units: 电 is 0, "1a" 1 and 2, the space 3, "2" 4, the emoji 5 and 6, "3c" 7 and 8, which
    // makes a length of 9.
    const std::string text = "电1a 2" + kGrin + "3c";
    RegExp re(R"((\d)(\w)?)", "g");

    struct Step {
        std::vector<std::string> items;
        int index;
        uint32_t lastIndex;
    };
    const std::vector<Step> steps = {
        {{"1a", "1", "a"}, 1, 3},
        {{"2", "2", "<undefined>"}, 4, 5},
        {{"3c", "3", "c"}, 7, 9}, // after the surrogate pair
    };
    // The order of the steps matters, as each call starts where the previous match ended.
    for (const Step& s : steps) {
        const Value r = re.exec(text);
        ASSERT_TRUE(r.isArray());
        EXPECT_EQ(texts(r.asArray()), s.items);
        EXPECT_EQ(r.get("index").toInt32(), s.index);
        EXPECT_EQ(re.lastIndex(), s.lastIndex);
    }
    // The search from 9 finds nothing, which also sets lastIndex back to 0 so that the next call
    // starts afresh.
    EXPECT_TRUE(re.exec(text).isNull());
    EXPECT_EQ(re.lastIndex(), 0u);

    // test() moves lastIndex just as exec() does: the first match ends at 3.
    EXPECT_TRUE(re.test(text));
    EXPECT_EQ(re.lastIndex(), 3u);
    re.setLastIndex(99); // past the end: fails and starts over
    EXPECT_FALSE(re.test(text));
    EXPECT_EQ(re.lastIndex(), 0u);
}

TEST(RegExp, LastIndexInsideASurrogatePairMovesPastIt) {
    // Stepping lastIndex by one after an empty match must make progress.
    RegExp re("x?", "g");
    const std::string text = kGrin + "x";
    // Unit 1 is the second half of the emoji, so the search begins at 2, where "x" matches and
    // ends at 3.
    re.setLastIndex(1);
    const Value r = re.exec(text);
    ASSERT_TRUE(r.isArray());
    EXPECT_EQ(r.asArray()->get(0).toString(), "x");
    EXPECT_EQ(r.get("index").toInt32(), 2);
    EXPECT_EQ(re.lastIndex(), 3u);

    re.setLastIndex(0);
    // A loop over exec() with a pattern that can match nothing must therefore advance lastIndex
    // itself, or it would find the same place forever.
    EXPECT_EQ(re.exec(text).get("index").toInt32(), 0); // empty match: lastIndex stays
    EXPECT_EQ(re.lastIndex(), 0u);
}

TEST(RegExp, WithoutGlobalIgnoresAndKeepsLastIndex) {
    RegExp re("b");
    re.setLastIndex(5);
    // The match at 1 is found although lastIndex lies beyond the four units of the text.
    EXPECT_EQ(re.exec("abab").get("index").toInt32(), 1);
    EXPECT_EQ(re.lastIndex(), 5u);
}

TEST(RegExp, IsReachableByName) {
    auto re = RegExp::make("(o+)", "g");
    // Reads go by property name through the class table, not through the C++ methods.
    const Value v(re);
    EXPECT_EQ(platform::lang::getQualifiedClassName(v), "RegExp");
    EXPECT_TRUE(v.get("global").toBoolean());
    EXPECT_EQ(v.get("source").toString(), "(o+)");
    const Value found = re->callMethod("exec", std::vector<Value>{Value("foo")});
    // Item 0 is the whole match, so the first group is item 1.
    EXPECT_EQ(found.asArray()->get(1).toString(), "oo");
    EXPECT_EQ(v.get("lastIndex").toInt32(), 3);
    // The exec() call left lastIndex at 3, the end of "foo", from where test() would fail.
    EXPECT_TRUE(v.set("lastIndex", Value(0)));
    EXPECT_TRUE(re->callMethod("test", std::vector<Value>{Value("foo")}).toBoolean());
}

TEST(RegExp, InvalidPatternThrowsSyntaxError) {
    struct Bad {
        const char* pattern;
        const char* position;
    };
    // Positions count characters from 0: in "电*?+" the stray "+" is at 3, although 电 alone takes
    // three bytes. For "a(b" the position is the end of the pattern, where the closing bracket is
    // missed.
    for (const Bad& b : {Bad{"a(b", "at position 3"}, Bad{"电*?+", "at position 3"},
                         Bad{"x{2,1}", "at position 5"}, Bad{"[b-a]", "at position 3"}}) {
        SCOPED_TRACE(b.pattern);
        try {
            // The pattern is compiled in the constructor, so a bad one fails here and not at its
            // first use.
            RegExp re(b.pattern, "g");
            ADD_FAILURE() << "no error";
        } catch (const platform::lang::SyntaxError& e) {
            const std::string text = e.toString();
            // rfind() with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(
                text.rfind(std::string("SyntaxError: Invalid regular expression /") + b.pattern + "/: ", 0),
                0u)
                << text;
            EXPECT_NE(text.find(b.position), std::string::npos) << text;
        }
    }
}

TEST(StringRegex, ReplacesWithDollarPatterns) {
    struct Case {
        std::string text;
        const char* pattern;
        const char* flags;
        const char* replacement;
        std::string expected;
    };
    // Two digits name a group if there is one that high: "$11" is the eleventh of eleven groups,
    // but with a single group "$10" means group 1 followed by a "0". The pattern "x*" matches
    // nothing before each character and at the end, which gives "-a-b-c-".
    const std::vector<Case> cases = {
        {"John Smith", R"((\w+)\s(\w+))", "", "$2, $1", "Smith, John"},
        {"abc", "b", "", "[$&$$]", "a[b$]c"},
        {"abc", "b", "", "$`|$'", "aa|cc"},
        {"abc", "(b)", "", "$0$2$01$10", "a$0$2bb0c"}, // "$0" and unknown groups stay as written
        {"abc", "(x)?b", "", "[$1]", "a[]c"},          // a group that took no part is empty
        {"abcdefghijkl", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "", "$11-$10-$1", "k-j-al"},
        {"a-b-c", "-", "g", "+", "a+b+c"},
        {"a-b-c", "-", "", "+", "a+b-c"},
        {"abc", "x*", "g", "-", "-a-b-c-"},
        {kGrin + "中", "x*", "g", "-", "-" + kGrin + "-中-"},
        {"Hi ${name}, ${day}", R"(\${(\w+)})", "gi", "<$1>", "Hi <name>, <day>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " /" + c.pattern + "/" + c.flags + " -> " + c.replacement);
        RegExp re(c.pattern, c.flags);
        // A start at 2 would miss the first "-" of "a-b-c" at 1, so the results show that
        // replace() ignores this value.
        re.setLastIndex(2);
        EXPECT_EQ(platform::lang::replace(c.text, re, c.replacement), c.expected);
        // A global replacement leaves lastIndex at 0; without "g" it stays untouched.
        EXPECT_EQ(re.lastIndex(), re.global() ? 0u : 2u);
    }
}

TEST(StringRegex, ReplacesTheFirstOccurrenceOfAPlainText) {
    // The search text is literal, so "." matches just a dot, yet "$&" in the replacement is still
    // expanded.
    EXPECT_EQ(platform::lang::replace("a.b.c", ".", "[$&]"), "a[.]b.c");
    EXPECT_EQ(platform::lang::replace("abc", "x", "y"), "abc");
    // An empty search text is found once, at the start.
    EXPECT_EQ(platform::lang::replace("abc", "", "-"), "-abc");
}

TEST(StringRegex, ReplacerFunctionReceivesMatchGroupsIndexAndInput) {
    const std::string text = kGrin + "a1 b";
    std::vector<std::vector<std::string>> calls;
    // The declared length of 0 does not cut the arguments; the function receives the match, each
    // group, the index and the whole input.
    auto replacer = Function::make(0, [&](std::span<const Value> args) {
        std::vector<std::string> call;
        for (const Value& a : args)
            call.push_back(a.isUndefined() ? "<undefined>" : a.toString());
        calls.push_back(call);
        // Returning the running count shows in the result which call produced which piece.
        return Value(static_cast<int32_t>(calls.size()));
    });
    RegExp re(R"(([a-z])(\d)?)", "g");
    EXPECT_EQ(platform::lang::replace(text, re, *replacer), kGrin + "1 2");
    // The emoji takes units 0 and 1, so "a1" is at 2 and "b" at 5. A group that took no part is
    // passed as undefined and keeps its place, so the index stays in the same position of the
    // list.
    const std::vector<std::vector<std::string>> expected = {
        {"a1", "a", "1", "2", text},
        {"b", "b", "<undefined>", "5", text},
    };
    EXPECT_EQ(calls, expected);

    // Restarts the count as well, which is why the next replacement is "1".
    calls.clear();
    EXPECT_EQ(platform::lang::replace("x-y", "-", *replacer), "x1y");
    // A plain text has no groups, so the index follows the match directly.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"-", "1", "x-y"}}));
}

TEST(StringRegex, ReplacerMayUseTheSameExpression) {
    // Every match is found before the replacer runs, so its own use of the
    // expression cannot disturb the replacement.
    RegExp re(R"(\d)", "g");
    auto replacer = Function::make(1, [&](std::span<const Value> args) {
        // The first call matches "7" and leaves lastIndex at 1; the second starts there, finds
        // nothing and resets it. Hence the "+" and then the "-".
        const bool again = re.test("7");
        return Value("<" + args[0].toString() + (again ? "+" : "-") + ">");
    });
    EXPECT_EQ(platform::lang::replace("1a2", re, *replacer), "<1+>a<2->");
}

TEST(StringRegex, MatchesAndSearches) {
    RegExp all(R"(\d+)", "g");
    // A start at 3 would lose the "1" at index 1, so the full list shows that match() begins at 0.
    all.setLastIndex(3);
    const Value found = platform::lang::match("a1b22" + kGrin + "333", all);
    ASSERT_TRUE(found.isArray());
    // With "g" the result lists whole matches only.
    EXPECT_EQ(texts(found.asArray()), (std::vector<std::string>{"1", "22", "333"}));
    EXPECT_EQ(all.lastIndex(), 0u);
    EXPECT_TRUE(platform::lang::match("abc", all).isNull());

    // Without "g" the result has the form exec() gives: the match, its groups and an index.
    RegExp first(R"((\d)(\d))");
    const Value one = platform::lang::match("a123", first);
    EXPECT_EQ(texts(one.asArray()), (std::vector<std::string>{"12", "1", "2"}));
    EXPECT_EQ(one.get("index").toInt32(), 1);

    RegExp lamp("灯", "g");
    // The lamp is at 3, before this position, and is still found. search() puts lastIndex back,
    // also after a miss.
    lamp.setLastIndex(4);
    EXPECT_EQ(platform::lang::search(kGrin + "电灯", lamp), 3);
    EXPECT_EQ(platform::lang::search("电池", lamp), -1);
    EXPECT_EQ(lamp.lastIndex(), 4u);
}

TEST(StringRegex, SplitsByExpressionWithGroupsAndLimit) {
    struct Case {
        std::string text;
        const char* pattern;
        uint32_t limit;
        std::vector<std::string> expected;
    };
    // Groups of the separator become pieces of their own and count towards the limit, so limit 2
    // gives "a" and "1". A separator at either end leaves an empty piece there, but an empty match
    // does not. Empty text gives one empty piece, unless the expression can match nothing, and
    // then it gives none.
    const std::vector<Case> cases = {
        {"a1b2c", R"((\d))", UINT32_MAX, {"a", "1", "b", "2", "c"}},
        {"a1b2c", R"((\d))", 2, {"a", "1"}},
        {"a1b2c", R"(\d)", 0, {}},
        {"1-2+3", R"((-)|(\+))", UINT32_MAX, {"1", "-", "<undefined>", "2", "<undefined>", "+", "3"}},
        {"a,b,", ",", UINT32_MAX, {"a", "b", ""}},
        {",a", ",", UINT32_MAX, {"", "a"}},
        {"电" + kGrin + "x", "(?:)", UINT32_MAX, {"电", kGrin, "x"}},
        {"ab", "x*", UINT32_MAX, {"a", "b"}},
        {"", "x", UINT32_MAX, {""}},
        {"", "x*", UINT32_MAX, {}},
        {"a \u3000b", R"(\s+)", UINT32_MAX, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" by /" + c.pattern + "/ limit " + std::to_string(c.limit));
        RegExp re(c.pattern, "g");
        EXPECT_EQ(texts(platform::lang::split(c.text, re, c.limit)), c.expected);
    }
}

TEST(StringRegex, SplitsByText) {
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(platform::lang::split("a,b,,c", ",")), (V{"a", "b", "", "c"}));
    // The limit drops the rest; the last piece is "b" and not "b::c".
    EXPECT_EQ(texts(platform::lang::split("a::b::c", "::", 2)), (V{"a", "b"}));
    // An empty separator splits between characters, keeping the two units of the emoji together.
    EXPECT_EQ(texts(platform::lang::split("电" + kGrin, "")), (V{"电", kGrin}));
    EXPECT_EQ(texts(platform::lang::split("", ",")), (V{""}));
    // Between no characters there is nothing to return, while a real separator gives back the
    // empty text as one piece.
    EXPECT_EQ(texts(platform::lang::split("", "")), V{});
    EXPECT_EQ(texts(platform::lang::split("a,b", ",", 0)), V{});
}
