/*
 * Pins down the script semantics of values, arrays and objects. Conversions and equality run
 * through tables in which one row is one value or pair, and a label names the row that fails. The
 * array and object tests instead apply a chain of edits to one container, so their expectations
 * depend on the order of the steps.
 */
#include "platform/lang/Value.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace platform::lang;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
// Takes two NaNs as the same and 0 and -0 as different, the opposite of == in both cases. Without
// it the NaN rows could not pass, and a lost sign on -0 would go unnoticed.
bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}
} // namespace

TEST(Value, ConvertsEveryKindLikeECMAScript) {
    // A byte array converts through its content, so it has to hold text before the table reads it:
    // "hi" as text, and NaN as a number.
    auto bytes = std::make_shared<platform::utils::ByteArray>();
    bytes->writeUTFBytes("hi");
    // The number and the boolean are decided separately: the text "0" is 0 as a number but true,
    // since a string is false just when it is empty. Arrays are true even when empty, while their
    // number comes from their joined text: "" gives 0, "7" gives 7 and "1,2" gives NaN.
    struct Case {
        const char* label;
        Value in;
        const char* text;
        double number;
        bool boolean;
    } cases[] = {
        {"undefined", Value(), "undefined", NaN, false},
        {"null", Value::null(), "null", 0, false},
        {"true", Value(true), "true", 1, true},
        {"false", Value(false), "false", 0, false},
        {"int", Value(-5), "-5", -5, true},
        {"uint", Value(4294967295u), "4294967295", 4294967295.0, true},
        {"number", Value(0.5), "0.5", 0.5, true},
        {"NaN", Value(NaN), "NaN", NaN, false},
        {"-0", Value(-0.0), "0", -0.0, false},
        {"Infinity", Value(HUGE_VAL), "Infinity", HUGE_VAL, true},
        {"empty string", Value(""), "", 0, false},
        {"padded", Value(" 12 "), " 12 ", 12, true},
        {"hex", Value("0x1F"), "0x1F", 31, true},
        {"zero text", Value("0"), "0", 0, true},
        {"word", Value("abc"), "abc", NaN, true},
        {"array", Value(Array::make({1, 2})), "1,2", NaN, true},
        {"empty array", Value(Array::make()), "", 0, true},
        {"one-item array", Value(Array::make({7})), "7", 7, true},
        {"array of nullish", Value(Array::make({Value::null(), Value(), 3})), ",,3", NaN, true},
        {"object", Value(Object::make()), "[object Object]", NaN, true},
        {"function", Value(Function::fromLambda([] {})), "function Function() {}", NaN, true},
        {"byte array", Value(bytes), "hi", NaN, true},
        {"native", Value(std::make_shared<NativeObject>()), "[object Object]", NaN, true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.in.toString(), c.text) << c.label;
        EXPECT_TRUE(sameNumber(c.in.toNumber(), c.number)) << c.label << ": " << c.in.toNumber();
        EXPECT_EQ(c.in.toBoolean(), c.boolean) << c.label;
    }
}

TEST(Value, StrictAndLooseEquality) {
    auto obj = Object::make();
    // Int, uint and double count as one number type, so they are strictly equal when their values
    // are. Loose equality converts first: true and "1" both become 1, and an array becomes its
    // text. Null and undefined match each other but are not converted to 0 or false.
    struct Case {
        const char* label;
        Value a, b;
        bool strict, loose;
    } cases[] = {
        {"NaN", Value(NaN), Value(NaN), false, false},
        {"zeros", Value(0.0), Value(-0.0), true, true},
        {"int and number", Value(1), Value(1.0), true, true},
        {"uint and int", Value(1u), Value(1), true, true},
        {"null undefined", Value::null(), Value(), false, true},
        {"null zero", Value::null(), Value(0), false, false},
        {"undefined zero", Value(), Value(0), false, false},
        {"null false", Value::null(), Value(false), false, false},
        {"text number", Value("1"), Value(1), false, true},
        {"empty text zero", Value(""), Value(0), false, true},
        {"true one", Value(true), Value(1), false, true},
        {"true text", Value(true), Value("1"), false, true},
        {"texts", Value("abc"), Value(std::string("abc")), true, true},
        {"same object", Value(obj), Value(obj), true, true},
        {"other object", Value(obj), Value(Object::make()), false, false},
        {"array text", Value(Array::make({1, 2})), Value("1,2"), false, true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a.strictEquals(c.b), c.strict) << c.label;
        EXPECT_EQ(c.a.looseEquals(c.b), c.loose) << c.label;
        // Loose equality has to give the same answer in both directions, although the kind that
        // needs converting is now on the other side.
        EXPECT_EQ(c.b.looseEquals(c.a), c.loose) << c.label << " (swapped)";
    }
}

TEST(Array, HolesSurviveSplice) {
    Array a;
    // Writing past the end stretches the array to index + 1 = 4 and leaves indices 0 to 2 as
    // holes, which count in the length but hold no value. In join they read as empty text, hence
    // three bare separators.
    a.set(3, "d");
    EXPECT_EQ(a.length(), 4u);
    EXPECT_TRUE(a.isHole(0));
    EXPECT_FALSE(a.hasIndex(2));
    EXPECT_TRUE(a.hasIndex(3));
    EXPECT_EQ(a.join("-"), "---d");

    a.set(1, "b");
    // From [hole, b, hole, d] this takes out the first two and puts x in their place. The hole at
    // 2 moves to 1 and must stay a hole, not turn into a stored undefined.
    auto removed = a.splice(0, 2, {Value("x")});
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1].toString(), "b");
    // [x, hole, d]
    EXPECT_EQ(a.length(), 3u);
    EXPECT_TRUE(a.hasIndex(0));
    EXPECT_TRUE(a.isHole(1));
    EXPECT_EQ(a.get(2).toString(), "d");

    a.splice(5, 1, {Value("end")}); // a start past the end appends
    EXPECT_EQ(a.get(3).toString(), "end");
    // Deleting leaves a hole and closes no gap, so the array is now [hole, hole, d, end].
    a.deleteIndex(0);
    EXPECT_TRUE(a.isHole(0));
    a.setLength(2);
    EXPECT_EQ(a.length(), 2u);
    // Both remaining slots are holes, yet push goes by the length and writes at index 2.
    a.push(1);
    EXPECT_TRUE(a.hasIndex(2));
    EXPECT_EQ(Value(Array::make({1})).get("length").toInt32(), 1);
}

TEST(Object, KeepsInsertionOrderAcrossRemoveAndReAdd) {
    for (int n : {3, 12}) { // small objects search linearly, large ones use an index
        Object o;
        for (int i = 0; i < n; ++i)
            o.set("k" + std::to_string(i), i);
        // A key that is removed and set again counts as new and goes to the end, so for three keys
        // the order becomes k0, k2, k1.
        o.remove("k1");
        o.set("k1", 100);
        o.set("k0", -1); // overwriting keeps the place
        auto keys = o.keys();
        ASSERT_EQ(keys.size(), static_cast<size_t>(n));
        EXPECT_EQ(keys.front(), "k0");
        EXPECT_EQ(keys.back(), "k1");
        EXPECT_EQ(keys[1], "k2");
        // Starts at 2 because k0 and k1 have been given other values. For the larger object this
        // also shows that lookups still find the right entries after the removal.
        for (int i = 2; i < n; ++i)
            EXPECT_EQ(o.get("k" + std::to_string(i)).toInt32(), i) << n;
        EXPECT_EQ(o.get("k1").toInt32(), 100);
        EXPECT_FALSE(o.remove("missing"));
    }
}
