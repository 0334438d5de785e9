/*
 * Walks UTF-8 text one code point at a time to translate between byte offsets and UTF-16 code
 * units. next() does the decoding and moves the caller's index, so the counting, offset and
 * conversion loops all advance through it. A code point of 0x10000 or more counts as two units,
 * any other as one. In the other direction, toUtf8() joins surrogate pairs and leaves the encoding
 * to appendUtf8().
 */
#include "platform/lang/Utf16.h"

namespace platform::lang {

// The caller must ensure i < s.size(), because the first byte is read unchecked; continuation
// bytes are bounds-checked by cont().
char32_t Utf16::next(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | at(1);
        i += 2;
        return cp;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
        i += 3;
        return cp;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        i += 4;
        return cp;
    }
    // Skipping just one byte guarantees progress and lets decoding pick up again at the next byte.
    ++i;
    return 0xFFFD;
}

size_t Utf16::length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();)
        units += next(s, i) >= 0x10000 ? 2 : 1;
    return units;
}

size_t Utf16::byteOffset(std::string_view s, size_t units) {
    size_t i = 0, u = 0;
    while (i < s.size()) {
        size_t before = i;
        size_t w = next(s, i) >= 0x10000 ? 2 : 1;
        // In "a😀b", unit 2 falls inside the pair: u is 1 and w is 2, so byte 1, the start of the
        // emoji, is returned.
        if (u + w > units) return before;
        u += w;
    }
    return s.size();
}

size_t Utf16::unitOffset(std::string_view s, size_t bytes) {
    size_t i = 0, u = 0;
    // A byte offset inside a character counts that whole character, so this rounds up where
    // byteOffset() rounds down.
    while (i < s.size() && i < bytes)
        u += next(s, i) >= 0x10000 ? 2 : 1;
    return u;
}

std::string Utf16::substr(std::string_view s, size_t begin, size_t end) {
    // A reversed range becomes empty, which also keeps e - b from wrapping below zero.
    if (end < begin) end = begin;
    size_t b = byteOffset(s, begin);
    size_t e = byteOffset(s, end);
    return std::string(s.substr(b, e - b));
}

std::u16string Utf16::toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = next(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and whose low ten bits give
            // 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

void Utf16::appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16::toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A surrogate without its partner is not combined and reaches appendUtf8() as it is, which
        // writes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace platform::lang
