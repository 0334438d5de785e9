#pragma once

namespace util::serialization::json {

// The two-character escapes: the letter after the backslash and the character it
// stands for. The reader accepts them all; the writer uses all but the slash.
struct JSONEscape {
    char letter;
    char value;
};

inline constexpr JSONEscape JSON_ESCAPES[] = {
    {'"', '"'}, {'\\', '\\'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'/', '/'},
};

} // namespace util::serialization::json
