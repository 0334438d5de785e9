/*
 * Checks, value by value, how the account layer reads loosely typed replies: which error codes
 * mean success, which members count as present, and which types are accepted for user data and for
 * "ret".
 */
#include "account/command/url_request_command/ReplyRules.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

#include <cmath>

using account::command::url_request_command::ReplyRules;
using platform::lang::Object;
using platform::lang::Value;

TEST(ReplyRules, ErrcodeCountsAsZeroOnlyForTheLooseZeros) {
    // Texts and booleans convert to numbers first, so " 0 " and "0x0" are zero, yet null and
    // undefined are not: a missing code must not pass for success.
    const std::pair<Value, bool> cases[] = {
        {Value(0), true},     {Value(0.0), true},
        {Value("0"), true},   {Value(""), true},
        {Value(" 0 "), true}, {Value(false), true},
        {Value("0x0"), true}, {Value(1), false},
        {Value("x"), false},  {Value(true), false},
        {Value(NAN), false},  {Value::null(), false},
        {Value(), false},     {Value(Object::make()), false},
    };
    for (const auto& [errcode, zero] : cases)
        EXPECT_EQ(ReplyRules::errcodeIsZero(errcode), zero) << errcode.toString();
}

TEST(ReplyRules, AMemberIsPresentWhenItSaysSomething) {
    const std::pair<Value, bool> cases[] = {
        {Value("a"), true},
        {Value(""), false},
        {Value(5), true},
        {Value(0), false},
        {Value(NAN), false},
        {Value(true), true},
        {Value(false), false},
        {Value::null(), false},
        {Value(), false},
        {Value(Object::make()), true},
        {Value(platform::lang::Array::make()), true},
    };
    // Zero, NaN and empty text count as absent, but an object or array is present even when empty.
    for (const auto& [member, present] : cases)
        EXPECT_EQ(ReplyRules::isPresent(member), present) << member.toString();
}

TEST(ReplyRules, OnlyAnObjectIsUserDataAndOnlyANumberIsARet) {
    EXPECT_TRUE(ReplyRules::userObject(Value(Object::make({{"data", Value(Object::make())}}))));
    EXPECT_FALSE(ReplyRules::userObject(Value(Object::make({{"data", Value(42)}}))));
    EXPECT_FALSE(ReplyRules::userObject(Value::null()));
    EXPECT_EQ(ReplyRules::numericRet(Value(Object::make({{"ret", Value(3)}}))), 3.0);
    // No conversion here: the number 3 is a ret, the text "3" is none.
    EXPECT_FALSE(ReplyRules::numericRet(Value(Object::make({{"ret", Value("3")}}))));
    const Value failure =
        ReplyRules::failureWithoutCode(Value(Object::make({{"errcode", Value(0)}, {"x", Value(1)}})));
    // The code becomes null and the other members stay, so {errcode: 0, x: 1} turns into {errcode:
    // null, x: 1}.
    EXPECT_TRUE(failure.get("errcode").isNull());
    EXPECT_EQ(failure.get("x").toInt32(), 1);
}
