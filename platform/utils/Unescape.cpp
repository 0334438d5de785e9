/*
 * Decodes a percent-escaped text into UTF-8 in one pass. Escaped bytes and escaped UTF-16 units
 * collect in two buffers, because one character may span several escapes. A switch of kind or a
 * literal character flushes what is pending, so the output keeps the input's order and at most one
 * buffer holds anything.
 */
#include "platform/utils/Unescape.h"

#include "platform/lang/Utf16.h"

#include <optional>

namespace platform::utils {

namespace {
// Needs exactly count digits starting at `at`; too short a text or a non-digit gives nullopt,
// never a partial value.
std::optional<unsigned> hexDigits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    unsigned value = 0;
    for (size_t i = at; i < at + count; ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

// Length of the well-formed UTF-8 sequence at `i` (no overlong forms, no
// surrogates), or 0.
size_t utf8SequenceLength(const std::string& bytes, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char lead = b(i);
    if (lead < 0x80) return 1;
    size_t n = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > bytes.size()) return 0;
    // Keeps the lead byte's payload bits: 0x7F >> n is 0x1F for two bytes, 0x0F for three and 0x07
    // for four.
    char32_t cp = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Least code point for each length: C0 80 decodes to 0, which is under 0x80, and is refused as
    // overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void flushBytes(std::string& out, std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        size_t n = utf8SequenceLength(bytes, i);
        if (n > 0) {
            out.append(bytes, i, n);
            i += n;
        } else {
            // The byte stands for its own code: a lone E9 becomes U+00E9, while C3 A9 passes above
            // as one sequence.
            lang::Utf16::appendUtf8(out, static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    bytes.clear();
}

void flushUnits(std::string& out, std::u16string& units) {
    // The whole run is converted at once, so D83D followed by DE00 joins into U+1F600.
    out += lang::Utf16::toUtf8(units);
    units.clear();
}
} // namespace

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::string bytes;
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '%') {
            if (auto unit =
                    text.size() > i + 1 && text[i + 1] == 'u' ? hexDigits(text, i + 2, 4) : std::nullopt) {
                flushBytes(out, bytes);
                units += static_cast<char16_t>(*unit);
                i += 6;
                continue;
            }
            if (auto byte = hexDigits(text, i + 1, 2)) {
                flushUnits(out, units);
                bytes += static_cast<char>(*byte);
                i += 3;
                continue;
            }
        }
        flushBytes(out, bytes);
        flushUnits(out, units);
        // A malformed escape lands here too: only its "%" is copied, and the characters after it
        // are read afresh.
        out += text[i++];
    }
    flushBytes(out, bytes);
    flushUnits(out, units);
    return out;
}

} // namespace platform::utils
