/*
 * Turns bytes into percent escapes and back in one pass, without checking that the bytes form
 * UTF-8.
 */
#include "platform/utils/PercentEncoding.h"

namespace platform::utils {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string PercentEncoding::encode(std::string_view text, bool (*keep)(unsigned char), bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so a byte of 0x80 or more still gives table indexes from 0 to 15: 0xC3 becomes
        // "%C3".
        auto c = static_cast<unsigned char>(ch);
        // keep is asked first, so a space it accepts stays a space even with spaceAsPlus.
        if (keep(c)) {
            out += ch;
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PercentEncoding::decode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int hi, lo;
        // "%41" gives 4 * 16 + 1 = 65, an "A". A decoded byte is not looked at again, so "%2B"
        // yields a plus even with plusAsSpace.
        if (text[i] == '%' && i + 2 < text.size() && (hi = hexValue(text[i + 1])) >= 0 &&
            (lo = hexValue(text[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += plusAsSpace && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

} // namespace platform::utils
