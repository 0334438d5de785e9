#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::lang {

// Strings are UTF-8 in memory, but wherever text positions are counted (lengths,
// selections, JSON error locations) they count UTF-16 code units, as the runtime
// does. These helpers are the one place that converts between the two.
class Utf16 {
  public:
    // Number of UTF-16 code units the text occupies.
    static size_t length(std::string_view utf8);
    // Byte offset of the given code-unit position (clamped to the end; a position
    // inside a surrogate pair maps to the start of that character).
    static size_t byteOffset(std::string_view utf8, size_t units);
    // Code-unit position of a byte offset.
    static size_t unitOffset(std::string_view utf8, size_t bytes);
    // Substring by code-unit positions [begin, end).
    static std::string substr(std::string_view utf8, size_t begin, size_t end);
    static std::u16string toUtf16(std::string_view utf8);
    static std::string toUtf8(std::u16string_view utf16);
    // Appends one code point; invalid ones become U+FFFD.
    static void appendUtf8(std::string& out, char32_t cp);
    // Decodes the code point at `i` and moves `i` past it; malformed bytes give U+FFFD.
    static char32_t next(std::string_view utf8, size_t& i);
};

} // namespace platform::lang
