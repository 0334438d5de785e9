/*
 * Writes a double as the shortest decimal text that reads back as the same value. Special values
 * and the sign are dealt with first, so the digit work sees only positive finite numbers.
 */
#include "util/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace util {

std::string NumberText::format(double value)
{
    std::string out;
    appendTo(out, value);
    return out;
}

void NumberText::appendTo(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (value == 0) {
        out += '0'; // negative zero prints as "0" too
        return;
    }
    if (value < 0) {
        out += '-';
        value = -value;
    }
    // Tested after the sign is written, so negative infinity becomes "-Infinity".
    if (std::isinf(value)) {
        out += "Infinity";
        return;
    }

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
    char buf[40] = {};
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    char* end = res.ptr;
    *end = '\0'; // the exponent is read with atoi
    const char* e = buf;
    while (e < end && *e != 'e')
        ++e;
    // Shortest round-trip form needs at most 17 significant digits, so 24 places suffice.
    char digits[24];
    int k = 0;
    for (const char* p = buf; p < e; ++p) {
        if (*p != '.')
            digits[k++] = *p;
    }
    // n is the decimal point's position relative to the digit string.
    int n = std::atoi(e + 1) + 1;

    // The point's position picks the layout: 1500 has digits "15" and n = 4, giving "1500"; 12.5
    // has n = 2; 0.00012 has n = -3, so three zeros follow "0."; 1e21 has n = 22 and prints as
    // "1e+21".
    if (k <= n && n <= 21) {
        out.append(digits, k);
        out.append(n - k, '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, n);
        out += '.';
        out.append(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(-n, '0');
        out.append(digits, k);
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, k - 1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
}

}
