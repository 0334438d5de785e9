/*
 * Checks number printing, number reading and integer conversion against ECMAScript's rules, using
 * tables of inputs with exact results. Three readers share one table because they differ in how
 * much of a text they accept: parseNumber needs the whole text to be a number, while parseFloat
 * and parseInt take the longest valid start.
 */
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Error.h"
#include "platform/lang/Value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::lang::NumberFormat;
using platform::lang::Value;

TEST(NumberFormat, PrintsLikeECMAScript) {
    // Plain digits are used from 1e-6 up to below 1e21, and an exponent outside that range. The
    // digits are the fewest that read back as the same double.
    struct Case {
        double in;
        const char* out;
    } cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1e-7, "1e-7"},
        {1e-6, "0.000001"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {123.456, "123.456"},
        {-1.5e-10, "-1.5e-10"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {HUGE_VAL, "Infinity"},
        {-HUGE_VAL, "-Infinity"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (auto& c : cases)
        EXPECT_EQ(NumberFormat::toString(c.in), c.out) << c.out;
}

TEST(NumberFormat, ToFixedRoundsExactTiesAwayFromZero) {
    // Rounding looks at the exact binary value. 0.0625 is stored exactly, so three digits make a
    // true tie and give 0.063; 9.995 is stored slightly low and gives 9.99. From 1e21 on the digit
    // count is ignored.
    struct Case {
        double in;
        int digits;
        const char* out;
    } cases[] = {
        {0.0625, 3, "0.063"},
        {-0.0625, 3, "-0.063"},
        {1.005, 2, "1.00"}, // 1.005 is below the tie in binary
        {2.5, 0, "3"},
        {0.0, 2, "0.00"},
        {-0.0001, 2, "-0.00"},
        {9.995, 2, "9.99"},
        {99.5, 0, "100"},
        {1e21, 2, "1e+21"},
        {123.456, 4, "123.4560"},
        {0.9996, 3, "1.000"},
        {-99.9996, 3, "-100.000"}, // the carry runs through every digit
        {1e20, 20, "100000000000000000000.00000000000000000000"},
    };
    for (auto& c : cases)
        EXPECT_EQ(NumberFormat::toFixed(c.in, c.digits), c.out) << c.in;
    // 20 digits is the largest count accepted, as the last table row shows.
    EXPECT_THROW(NumberFormat::toFixed(1, 21), platform::lang::RangeError);
}

TEST(NumberFormat, ReadsNumbers) {
    struct Case {
        const char* in;
        double toNumber, parseFloat, parseInt;
    };
    const double N = std::numeric_limits<double>::quiet_NaN();
    // "1e3" is 1000 as a float but 1 as an integer, since parseInt stops at the "e". "0x1F" is 31
    // to parseInt, while parseFloat stops at the "x" and gives 0.
    Case cases[] = {
        {"", 0, N, N},
        {" 12 ", 12, 12, 12},
        {"0x1F", 31, 0, 31},
        {"5.", 5, 5, 5},
        {"1e3", 1000, 1000, 1},
        {"12px", N, 12, 12},
        {"abc", N, N, N},
        {"-0x10", N, -0, -16},
        {"\t-3.5\n", -3.5, -3.5, -3},
        {"Infinity", HUGE_VAL, HUGE_VAL, N},
        {".5", 0.5, 0.5, N},
    };
    // NaN never equals itself, so two NaNs need their own test. Zeros of either sign count as
    // equal here.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (auto& c : cases) {
        EXPECT_TRUE(same(NumberFormat::parseNumber(c.in), c.toNumber)) << "ToNumber " << c.in;
        EXPECT_TRUE(same(NumberFormat::parseFloat(c.in), c.parseFloat)) << "parseFloat " << c.in;
        EXPECT_TRUE(same(NumberFormat::parseInt(c.in), c.parseInt)) << "parseInt " << c.in;
    }
}

TEST(ValueConvert, IntegerConversionsWrapWithoutOverflow) {
    // Values wrap modulo 2^32: 4294967297 is 2^32 + 1 and leaves 1.
    EXPECT_EQ(Value(4294967297.0).toInt32(), 1);
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toInt32(), 0);
    EXPECT_EQ(Value(HUGE_VAL).toInt32(), 0);
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(Value(2147483648.0).toInt32(), -2147483647 - 1);
    EXPECT_EQ(Value(-1.0).toUint32(), 4294967295u);
    // The fraction is cut towards zero before wrapping.
    EXPECT_EQ(Value(-1.9).toInt32(), -1);
    EXPECT_EQ(Value("0x1F").toInt32(), 31);
    // A double this large is a multiple of 2^32, so nothing remains.
    EXPECT_EQ(Value(1e300).toInt32(), 0);
}
