/*
 * Feeds JSON text to JSON::decode in strict and lenient mode and checks the values or errors that
 * come back. Accepted text is mostly checked by encoding the result again and comparing strings,
 * so those cases lean on the encoder as well. Refused text goes through failureOf, which turns the
 * thrown JSONParseError into a plain record that a table row can be compared with. The tests share
 * no state and can run in any order.
 */
#include "util/serialization/json/JSONDecoder.h"
#include "util/serialization/json/JSON.h"
#include "util/serialization/json/JSONParseError.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::lang::Value;
using util::serialization::json::JSON;
using util::serialization::json::JSONDecoder;
using util::serialization::json::JSONParseError;

namespace {

struct Failure {
    std::string message;
    int64_t location;
};

// Succeeds only when decoding throws JSONParseError; another exception type passes through and
// fails the calling test.
Failure failureOf(const std::string& text, bool strict) {
    try {
        JSON::decode(text, strict);
    } catch (const JSONParseError& e) {
        // The error has to carry the complete input, not just the part near the fault, and this is
        // checked for each text sent through here.
        EXPECT_EQ(e.text(), text);
        return {e.message(), e.location()};
    }
    // ADD_FAILURE does not stop the test, so the empty record returned next lets the caller's loop
    // go on to its remaining rows.
    ADD_FAILURE() << "decoded without error: " << text;
    return {};
}

// Marks rows that check only the message. Real locations in the table start at 1, so -1 cannot
// clash with one.
constexpr int64_t kAnyLocation = -1;

} // namespace

TEST(JSONDecoder, ReportsMalformedTextWithMessageAndLocation) {
    // Locations count from 1. An unexpected character is reported at its own place: x in "1 x" is
    // the third character, so 3. An unexpected token has already been read, so the location is the
    // place after it: in "[1 2]" the 2 is the fourth character and the error says 5. Text that
    // ends too early gives its length plus one, as "[1" gives 3, while a bad string literal is
    // reported at its opening quote.
    struct Case {
        const char* text;
        bool strict;
        const char* message;
        int64_t location;
    } cases[] = {
        {"", true, "Unexpected end of input", 1},
        {" // note\n /* block */ ", false, "Unexpected end of input", kAnyLocation},
        {"[1 2]", true, "Expecting ] or , but found 2", 5},
        {"1 2", true, "Unexpected characters left in input stream", 4},
        {"1 x", true, "Unexpected x encountered", 3},
        {"[1,]", true, "Unexpected ]", 5},
        {"{\"a\":1,}", true, "Expecting string but found }", 9},
        {"[,1]", false, "Leading commas are not supported.  Expecting ']' but found 1", 4},
        {"{,\"a\":1}", false, "Leading commas are not supported.  Expecting '}' but found a", kAnyLocation},
        {"{,}", true, "Expecting string but found ,", kAnyLocation},
        {"[,]", true, "Unexpected ,", kAnyLocation},
        {"{\"a\":1,", true, "Unexpected end of input", 8},
        {"{\"a\":1,", false, "Unexpected end of input", 8},
        {"[1", false, "Unexpected end of input", 3},
        {"{1:2}", true, "Expecting string but found 1", kAnyLocation},
        {"{\"a\" 1}", true, "Expecting : but found 1", kAnyLocation},
        {"{\"a\":1 \"b\"}", true, "Expecting } or , but found b", kAnyLocation},
        {"}", true, "Unexpected }", kAnyLocation},
        {"0x", false, "Number in hex format require at least one hex digit after \"0x\"", 3},
        {"0x1F", true, "Unexpected x encountered", 2},
        {"0x1F.5", false, "Number NaN is not valid!", kAnyLocation},
        {"01", true, "A digit cannot immediately follow 0", 2},
        {"1.", true, "Expecting a digit", 3},
        {"-", true, "Expecting a digit", 2},
        {"1e", true, "Scientific notation number needs exponent value", 3},
        {"1e999", true, "Number Infinity is not valid!", 6},
        {"-1e999", true, "Number -Infinity is not valid!", kAnyLocation},
        {".5", true, "Unexpected . encountered", 1},
        {"tru", true, "Expecting 'true' but found tru", 4},
        {"fals", true, "Expecting 'false' but found fals", kAnyLocation},
        {"nul", true, "Expecting 'null' but found nul", kAnyLocation},
        {"Nan", false, "Expecting 'NaN' but found Nan", kAnyLocation},
        {"NaN", true, "Unexpected NaN", 4},
        {"\"\\u00\"", true, "Unexpected end of input.  Expecting 4 hex digits after \\u.", 1},
        {"\"\\u00g1\"", true, "Excepted a hex digit, but found: g", 1},
        {"\"a\tb\"", true, "String contains unescaped control character (0x00-0x1F)", 1},
        {"\"abc", true, "Unterminated string literal", 1},
        {"/* open", true, "Multi-line comment not closed", 8},
        {"/x", true, "Unexpected x encountered (expecting '/' or '*' )", 2},
        {"\u00A01", true, "Unexpected \u00A0 encountered", 1},
        // A character outside the BMP is two code units: x stands at unit 5.
        {"\"\U0001F600\" x", true, "Unexpected x encountered", 6},
    };
    for (const auto& c : cases) {
        Failure f = failureOf(c.text, c.strict);
        EXPECT_EQ(f.message, c.message) << c.text;
        if (c.location != kAnyLocation) {
            EXPECT_EQ(f.location, c.location) << c.text;
        }
    }
}

TEST(JSONDecoder, LenientModeAcceptsWhatStrictRefuses) {
    // Lenient decoding stops after the first complete value, which is why "1 2" gives 1 and
    // trailing garbage is ignored. The same rule explains "0X1F": only a lowercase x starts a hex
    // number, so the value is the leading 0 and the rest is left unread.
    struct Case {
        const char* text;
        const char* encoded; // the decoded value written back
    } cases[] = {
        {"1 2", "1"},
        {"[1,]", "[1]"},
        {"{\"a\":1,}", "{\"a\":1}"},
        {"[,]", "[]"},
        {"{,}", "{}"},
        {"0x1F", "31"},
        {"-0x10", "-16"},
        {"0X1F", "0"},
        {"\u00A0 1", "1"},
        {"\"a\tb\"", "\"a\\tb\""},
        {"[1 , ] trailing garbage", "[1]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JSON::encode(JSON::decode(c.text, false)), c.encoded) << c.text;
    // NaN needs its own check because the encoder writes it as null, so comparing encoded text
    // could not tell the two apart.
    EXPECT_TRUE(std::isnan(JSON::decode("NaN", false).asNumber()));
}

TEST(JSONDecoder, DecodesValuesOfEveryKind) {
    // Covers signs and exponents in both spellings: -0.5e1 is -5 and 1E+2 is 100. The comment
    // after the closing brace must be skipped and not taken for leftover input.
    Value v = JSON::decode("{\"a\":[1,\"x\",true,false,null],\"b\":{\"c\":-0.5e1},\"d\":1E+2} // done");
    // ASSERT ends the test here on failure, since the lookups below make sense only on an object.
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(JSON::encode(v), "{\"a\":[1,\"x\",true,false,null],\"b\":{\"c\":-5},\"d\":100}");
    // Array items are reached by their index written as a string, so "4" is the fifth item. The
    // encoder writes undefined as null too, so the item itself is asked.
    EXPECT_TRUE(v.get("a").get("4").isNull());
    EXPECT_EQ(JSON::decode("// line\n1").asNumber(), 1);
    // The comment closes with two stars: the scanner must still see the second star and the slash
    // as the end after meeting the first star.
    EXPECT_EQ(JSON::decode("/** x **/ 2").asNumber(), 2);
}

TEST(JSONDecoder, UnescapesStringLiterals) {
    // The raw literal hands the backslashes to the decoder untouched; in the expected string the
    // C++ compiler resolves them.
    EXPECT_EQ(JSON::decode(R"("\"\\\/\b\f\n\r\t")").asString(), "\"\\/\b\f\n\r\t");
    // An escape it does not define keeps both characters.
    EXPECT_EQ(JSON::decode(R"("a\qb")").asString(), "a\\qb");
    // Hex digits count in either case, so the two escapes differ only in the code they name, E9
    // and C9.
    EXPECT_EQ(JSON::decode(R"("\u00e9\u00C9")").asString(), "\u00e9\u00c9");
    // Two escapes form one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 is 0x1F600, which must
    // come out as a single character.
    EXPECT_EQ(JSON::decode(R"("\ud83d\ude00")").asString(), "\U0001F600");
    // An escaped quote does not end the literal; an escaped backslash before one does.
    EXPECT_EQ(JSON::decode(R"(["a\"b", "c\\"])").get("0").asString(), "a\"b");
    EXPECT_EQ(JSON::decode(R"(["a\"b", "c\\"])").get("1").asString(), "c\\");
}

TEST(JSONDecoder, RepeatedKeyKeepsTheLaterValue) {
    Value v = JSON::decode(R"({"k":1,"j":0,"k":2})");
    EXPECT_EQ(v.get("k").asNumber(), 2);
    // A size of 2 shows that the second "k" replaced the first entry and was not stored beside it.
    EXPECT_EQ(v.asObject()->size(), 2u);
}

TEST(JSONDecoder, RefusesNestingBeyondTheLimit) {
    const int limit = JSONDecoder::MAX_DEPTH;
    // Exactly MAX_DEPTH nested arrays must still decode; the text below, one level deeper, must
    // not.
    std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(JSON::decode(deepest).isArray());
    std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    Failure f = failureOf(tooDeep, true);
    // The message spells out 512 while the test strings follow MAX_DEPTH, so a change to the
    // constant affects this line too.
    EXPECT_EQ(f.message, "Nesting deeper than 512 levels");
    // The refusal comes at the bracket that opens one level too many. With a limit of 512 that is
    // character 513, and the location after it is 514.
    EXPECT_EQ(f.location, limit + 2);
    // Objects count as levels too, and a huge input fails fast rather than overflowing the stack.
    std::string hostile;
    // Each round opens an object and an array, so the text reaches 200,000 levels and closes none
    // of them.
    for (int i = 0; i < 100000; ++i)
        hostile += "{\"a\":[";
    EXPECT_THROW(JSON::decode(hostile, false), JSONParseError);
}

TEST(JSONParseError, IsNamedAndNumberedLikeTheRuntimesErrors) {
    // The arguments are message, location and source text; toString joins only the name and the
    // message.
    JSONParseError e("bad", 3, "text");
    EXPECT_STREQ(e.name(), "JSONParseError");
    EXPECT_EQ(e.errorID(), 0);
    EXPECT_EQ(e.toString(), "JSONParseError: bad");
}
