/*
 * Checks that NumberText::format prints doubles as a script would show them, and that strtod reads
 * the text back to the same value.
 */
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberText, PrintsLikeTheScriptingRuntime)
{
    // Plain digits are used from 0.000001 up to below 1e21 and an exponent outside that range,
    // with a plus sign when it is positive. Negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        { 0.5, "0.5" },
        { 0.000001, "0.000001" },
        { 1e-7, "1e-7" },
        { 1000000, "1000000" },
        { 1e21, "1e+21" },
        { 123456789012345680000.0, "123456789012345680000" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { -2.5e-10, "-2.5e-10" },
        { 1.5e300, "1.5e+300" },
        { -0.0, "0" },
        { 3, "3" },
        { std::numeric_limits<double>::quiet_NaN(), "NaN" },
        { -std::numeric_limits<double>::infinity(), "-Infinity" },
        { 5e-324, "5e-324" },
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(util::NumberText::format(value), text);
}

TEST(NumberText, ReadsBackExactly)
{
    for (double v : { 1.0 / 3, 2.0 / 3 * 1e-9, 1e6 + 1e-9, 6.02214076e23, 0.1 }) {
        std::string text = util::NumberText::format(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}
