#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::lang {

// Number <-> text exactly as ECMAScript defines it. Every place that prints or
// reads a number for the user or a file goes through here.
class NumberFormat {
  public:
    // Number::toString: the shortest text that reads back to the same double
    // ("0.30000000000000004", "1e+21", "1e-7", "-0" prints "0").
    static std::string toString(double d);
    // Number::toString(radix) for radix 2..36 (integers exactly; fractions to 20 digits).
    static std::string toString(double d, int radix);
    // Number::toFixed: exact decimal rounding with ties away from zero
    // (0.0625 -> "0.063"); digits 0..20, otherwise RangeError.
    static std::string toFixed(double d, int digits);
    // ToNumber applied to a string: trimmed, "" -> 0, "0x" hexadecimal, "Infinity",
    // otherwise a complete decimal literal or NaN.
    static double parseNumber(std::string_view text);
    // The global parseFloat: the longest leading decimal number, NaN if none.
    static double parseFloat(std::string_view text);
    // The global parseInt: sign, optional "0x" (radix 0 or 16), leading digits; NaN if none.
    static double parseInt(std::string_view text, int radix = 0);
    // ECMAScript white space and line terminators at both ends removed.
    static std::string_view trim(std::string_view text);
};

} // namespace platform::lang
