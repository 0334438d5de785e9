/*
 * Converts doubles to the runtime's text forms and reads them back. Formatting covers shortest
 * decimal, another radix and a fixed number of places. The three parsers first trim Unicode white
 * space, then differ in strictness: parseNumber needs the whole text to be a number, while
 * parseFloat and parseInt accept a leading part and ignore the rest. For decimal text they measure
 * or scan the literal first and pass just that part to readDecimal.
 */
#include "platform/lang/NumberFormat.h"

#include "platform/lang/Error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform::lang {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Decodes one UTF-8 sequence at `i`; returns the code point and advances `len`.
uint32_t decodeAt(std::string_view s, size_t i, size_t& len) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80 || i + 1 >= s.size()) {
        len = 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        return ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
    }
    // For example, the bytes E2 80 83 give 0x2000 | 0 | 3 = 0x2003, which isSpace accepts.
    if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
        len = 3;
        return ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
    }
    // Four-byte leads and cut-off three-byte sequences count as one byte. The length is never 0,
    // so the forward loop in trim() always advances.
    len = 1;
    return c;
}

bool isSpace(uint32_t cp) {
    switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return cp >= 0x2000 && cp <= 0x200A;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than the highest radix, 36, so a character that is no digit fails every "less than
    // radix" test.
    return 99;
}

// Length of the longest decimal literal at the start of `s` (sign, digits, point,
// exponent), or 0 when there is none.
size_t decimalPrefix(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    size_t intDigits = i - intStart;
    size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        fracDigits = j - i - 1;
        // A point counts only with a digit on at least one side: "5." and ".5" are taken whole, a
        // lone "." is not.
        if (intDigits || fracDigits) i = j;
    }
    if (!intDigits && !fracDigits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expStart = j;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        // An exponent mark without digits is left out, so "12e+" has a prefix of 2.
        if (j > expStart) i = j;
    }
    return i;
}

double readDecimal(std::string_view s) {
    // Short numbers, the usual case, are read without a heap copy.
    char small[64];
    // Strictly less, to leave room for the terminator. strtod needs one, and a string_view does
    // not promise it. Callers pass text already checked to be a decimal literal, so strtod's
    // hexadecimal and "inf" forms do not get in.
    if (s.size() < sizeof small) {
        s.copy(small, s.size());
        small[s.size()] = '\0';
        return std::strtod(small, nullptr);
    }
    std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

std::string_view NumberFormat::trim(std::string_view text) {
    size_t b = 0, len = 0;
    while (b < text.size() && isSpace(decodeAt(text, b, len)))
        b += len;
    size_t e = text.size();
    while (e > b) {
        // Step back to the start of the last code point.
        size_t s = e - 1;
        // Bytes of the form 10xxxxxx continue a sequence, so the lead byte lies further left.
        while (s > b && (static_cast<unsigned char>(text[s]) & 0xC0) == 0x80)
            --s;
        if (!isSpace(decodeAt(text, s, len))) break;
        e = s;
    }
    return text.substr(b, e - b);
}

std::string NumberFormat::toString(double d) {
    if (std::isnan(d)) return "NaN";
    // Negative zero also compares equal to 0 and so prints without a sign.
    if (d == 0) return "0";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    if (d < 0) return "-" + toString(-d);

    // The shortest round-trip digits, as d.ddde±x.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exp10 = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    int k = static_cast<int>(digits.size());
    // For 123.45 the digits are "12345", k is 5 and n is 3, so the point goes after the third
    // digit. 0.000001 has n = -5 and prints five zeros after the point; 1e-7 has n = -6 and falls
    // through to exponent form, as does 1e21 with n = 22.
    int n = exp10 + 1; // value = 0.digits × 10^n

    if (k <= n && n <= 21) return digits + std::string(static_cast<size_t>(n - k), '0');
    if (0 < n && n <= 21)
        return digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    if (-6 < n && n <= 0) return "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    std::string e = (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    if (k == 1) return digits + e;
    return digits.substr(0, 1) + "." + digits.substr(1) + e;
}

std::string NumberFormat::toString(double d, int radix) {
    if (radix == 10 || radix < 2 || radix > 36) return toString(d);
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    bool neg = d < 0;
    d = std::fabs(d);
    double ip = std::floor(d);
    double fp = d - ip;
    std::string out;
    // The loop below produces no digit for zero, so a pure fraction needs its leading 0 here.
    if (ip == 0) out = "0";
    while (ip > 0) {
        double q = std::floor(ip / radix);
        // Digits come out lowest first and are inserted at the front: 255 in radix 16 gives 15,
        // then 15, hence "ff".
        int digit = static_cast<int>(ip - q * radix);
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[digit]);
        ip = q;
    }
    if (fp > 0) {
        out += '.';
        // Many fractions have a very long expansion in the radix, so output is cut, not rounded,
        // after 20 digits. 0.5 in radix 2 ends after one digit, as "0.1".
        for (int i = 0; i < 20 && fp > 0; ++i) {
            fp *= radix;
            int digit = static_cast<int>(fp);
            out += "0123456789abcdefghijklmnopqrstuvwxyz"[digit];
            fp -= digit;
        }
    }
    return neg ? "-" + out : out;
}

std::string NumberFormat::toFixed(double d, int digits) {
    if (digits < 0 || digits > 20)
        throw RangeError("Error #1002: Number.toPrecision has a range of 1 to 21. Number.toFixed and "
                         "Number.toExponential have a range of 0 to 20. Specified value is not within "
                         "expected range.",
                         1002);
    if (std::isnan(d)) return "NaN";
    // Also catches the infinities, and keeps the digit counts within the fixed buffers below.
    if (std::fabs(d) >= 1e21) return toString(d);
    bool neg = d < 0;
    double a = std::fabs(d);
    // glibc prints the exact decimal expansion of a double; a binary double has at
    // most 1074 fraction digits, so this many places hold it exactly and the
    // rounding below sees the true value, ties included. The work is done on the
    // stack: meters format every reading, on every frame of a running circuit.
    char exact[1200];
    const int len = std::snprintf(exact, sizeof exact, "%.1080f", a);
    const std::string_view text(exact, static_cast<size_t>(len));
    const size_t point = text.find('.');
    const auto places = static_cast<size_t>(digits);
    // The integer part (below 1e21, so at most 21 digits) and the kept places,
    // behind one slot for a carry out of the leading digit.
    char kept[48];
    size_t n = 0;
    kept[n++] = '0';
    for (size_t i = 0; i < point; ++i)
        kept[n++] = text[i];
    for (size_t i = 0; i < places; ++i)
        kept[n++] = text[point + 1 + i];
    // The first dropped digit decides, since the expansion is exact; ties round away from zero.
    // 2.5 with no places becomes "3", but 1.005 with two places gives "1.00", because the stored
    // double lies just below 1.005.
    if (text[point + 1 + places] >= '5') {
        size_t i = n;
        // A 9 turns to 0 and passes the carry left; the spare leading '0' stops it at the latest.
        // 9.99 with one place is kept as "099" and becomes "100", printed as "10.0".
        while (i-- > 0) {
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
        }
    }
    const size_t first = kept[0] == '0' ? 1 : 0;
    const size_t intLen = n - first - places;
    // Small negatives print as "-0.00"; negative zero is not below zero and prints "0.00".
    std::string out(static_cast<size_t>(neg) + intLen + (places > 0 ? places + 1 : 0), '.');
    size_t o = 0;
    if (neg) out[o++] = '-';
    for (size_t i = 0; i < intLen; ++i)
        out[o++] = kept[first + i];
    // The string was filled with points, so skipping one position leaves the decimal point in
    // place.
    if (places > 0) ++o;
    for (size_t i = 0; i < places; ++i)
        out[o++] = kept[first + intLen + i];
    return out;
}

double NumberFormat::parseNumber(std::string_view text) {
    std::string_view s = trim(text);
    // Blank text reads as 0 here, whereas parseFloat and parseInt return NaN for it.
    if (s.empty()) return 0;
    // Hexadecimal is accepted without a sign only. "-0x10" and a bare "0x" reach the decimal
    // check, which stops at the 'x' and yields NaN.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double v = 0;
        for (size_t i = 2; i < s.size(); ++i) {
            int dv = digitValue(s[i]);
            if (dv >= 16) return kNaN;
            v = v * 16 + dv;
        }
        return v;
    }
    std::string_view body = s;
    bool neg = false;
    if (body[0] == '+' || body[0] == '-') {
        neg = body[0] == '-';
        body = body.substr(1);
    }
    if (body == "Infinity") return neg ? -HUGE_VAL : HUGE_VAL;
    // Measured on s, not body, because decimalPrefix and strtod handle the sign themselves.
    size_t n = decimalPrefix(s);
    if (n != s.size()) return kNaN;
    return readDecimal(s);
}

double NumberFormat::parseFloat(std::string_view text) {
    std::string_view s = trim(text);
    std::string_view body = s;
    bool neg = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        neg = body[0] == '-';
        body = body.substr(1);
    }
    if (body.substr(0, 8) == "Infinity") return neg ? -HUGE_VAL : HUGE_VAL;
    // Trailing text is ignored: "3.5px" reads as 3.5, and "0x10" as 0.
    size_t n = decimalPrefix(s);
    if (n == 0) return kNaN;
    return readDecimal(s.substr(0, n));
}

double NumberFormat::parseInt(std::string_view text, int radix) {
    std::string_view s = trim(text);
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        s = s.substr(1);
    }
    if (radix != 0 && (radix < 2 || radix > 36)) return kNaN;
    // The sign is already gone, so "-0x1F" reads as -31. With another explicit radix, such as 10,
    // the prefix is not skipped and "0x1F" gives 0.
    if ((radix == 0 || radix == 16) && s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s = s.substr(2);
        radix = 16;
    }
    if (radix == 0) radix = 10;
    size_t end = 0;
    while (end < s.size() && digitValue(s[end]) < radix)
        ++end;
    // No usable digit, which includes "0x" with nothing after it.
    if (end == 0) return kNaN;
    double v;
    if (radix == 10) {
        v = readDecimal(s.substr(0, end)); // correctly rounded for long digit strings
    } else {
        v = 0;
        for (size_t i = 0; i < end; ++i)
            v = v * radix + digitValue(s[i]);
    }
    return neg ? -v : v;
}

} // namespace platform::lang
