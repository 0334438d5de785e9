/*
 * Parses JSON text into Values and checks member order, number types, text decoding and the
 * nesting limit. Failures of any kind tested here, from bad syntax to excessive depth, arrive as
 * one SyntaxError.
 */
#include "platform/lang/JSON.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

#include <string>

using platform::lang::JSON;
using platform::lang::Value;

TEST(JSON, ParsesIntoValuesKeepingMemberOrder) {
    // The text opens with a UTF-8 byte order mark and a space, both of which are skipped.
    const Value v =
        JSON::parse("\xEF\xBB\xBF { \"z\": [1, -2147483649, 2.5e3, \"\\u00e9\"], \"a\": {\"t\": true, "
                    "\"n\": null}, \"z2\": 4294967296 }");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.asObject()->keys(), (std::vector<std::string>{"z", "a", "z2"}));
    // Refers into the array that v keeps alive, so v must outlive it.
    const auto& z = v.get("z").asArray()->items();
    ASSERT_EQ(z.size(), 4u);
    EXPECT_TRUE(z[0].isInt());
    EXPECT_EQ(z[0].asInt(), 1);
    // One below the smallest 32-bit integer, so it has to be kept as a double to stay exact.
    EXPECT_EQ(z[1].asNumber(), -2147483649.0);
    EXPECT_EQ(z[2].asNumber(), 2500);
    EXPECT_EQ(z[3].asString(), "\xC3\xA9");
    EXPECT_TRUE(v.get("a").get("t").asBool());
    EXPECT_TRUE(v.get("a").get("n").isNull());
    EXPECT_EQ(v.get("z2").asNumber(), 4294967296.0);
    // A bare string is a complete document; no object or array is needed around it.
    EXPECT_EQ(JSON::parse("\"s\"").asString(), "s");
}

TEST(JSON, MalformedOrTooDeepInputIsASyntaxError) {
    // The limit is inclusive: kMaxDepth nested arrays parse, one more fails.
    const std::string deep = std::string(JSON::kMaxDepth + 1, '[') + std::string(JSON::kMaxDepth + 1, ']');
    const std::string deepest = std::string(JSON::kMaxDepth, '[') + std::string(JSON::kMaxDepth, ']');
    for (const std::string& text : {std::string("{"), std::string("{'a': 1}"), std::string("[1,]"),
                                    std::string(""), std::string("[1] x"), deep}) {
        try {
            JSON::parse(text);
            ADD_FAILURE() << text.substr(0, 20) << " parsed";
        } catch (const platform::lang::SyntaxError& e) {
            EXPECT_EQ(e.errorID(), 1132);
        }
    }
    EXPECT_TRUE(JSON::parse(deepest).isArray());
    // Far deeper input fails just as fast, without exhausting the stack.
    EXPECT_THROW(JSON::parse(std::string(1'000'000, '[')), platform::lang::SyntaxError);
}
