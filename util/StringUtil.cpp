/*
 * Compares, trims, searches, rewrites and pads UTF-8 text without keeping any state between calls.
 * Comparing and searching work on raw bytes, because no byte of a multi-byte character can be
 * mistaken for an ASCII one. Utf16 comes in only where characters must be told apart or a length
 * is counted in code units.
 */
#include "util/StringUtil.h"

#include "platform/lang/Utf16.h"

namespace util {

using platform::lang::Utf16;

namespace {
// Without the cast, a platform with signed char would read byte 0xC3 as -61, pass the test and cut
// into a UTF-8 character.
bool isTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

// ASCII upper-casing keeps the byte count, so texts of different sizes need no letter-by-letter
// pass: the plain comparison already gives false.
bool StringUtil::stringsAreEqual(std::string_view s1, std::string_view s2, bool caseSensitive) {
    if (caseSensitive || s1.size() != s2.size()) return s1 == s2;
    for (size_t i = 0; i < s1.size(); ++i)
        if (upper(s1[i]) != upper(s2[i])) return false;
    return true;
}

std::string StringUtil::trim(std::string_view input) {
    return ltrim(rtrim(input));
}

// Bytes up to 32 are whole characters in UTF-8 (every byte of a longer
// character is 128 or more), so trimming bytes trims code units.
std::string StringUtil::ltrim(std::string_view input) {
    size_t b = 0;
    while (b < input.size() && isTrimmed(input[b]))
        ++b;
    return std::string(input.substr(b));
}

std::string StringUtil::rtrim(std::string_view input) {
    size_t e = input.size();
    while (e > 0 && isTrimmed(input[e - 1]))
        --e;
    return std::string(input.substr(0, e));
}

bool StringUtil::beginsWith(std::string_view input, std::string_view prefix) {
    return input.starts_with(prefix);
}

bool StringUtil::endsWith(std::string_view input, std::string_view suffix) {
    return input.ends_with(suffix);
}

std::string StringUtil::remove(std::string_view input, std::string_view remove) {
    return replace(input, remove, "");
}

std::string StringUtil::replace(std::string_view input, std::string_view replace,
                                std::string_view replaceWith) {
    std::string out;
    // An empty search text would match without ever moving `from` forward, so it has its own loop
    // over characters: "abc" with "-" gives "a-b-c".
    if (replace.empty()) {
        // NOTE: a character outside the basic plane stays whole; UTF-8 cannot
        // hold half of its surrogate pair.
        for (size_t i = 0; i < input.size();) {
            if (i > 0) out += replaceWith;
            size_t start = i;
            Utf16::next(input, i);
            out += input.substr(start, i - start);
        }
        return out;
    }
    // `from` jumps past each match and the search runs on the input, so inserted text is not
    // searched again. Replacing "aa" with "b" in "aaa" gives "ba".
    size_t from = 0;
    for (size_t at; (at = input.find(replace, from)) != std::string_view::npos; from = at + replace.size()) {
        out += input.substr(from, at - from);
        out += replaceWith;
    }
    out += input.substr(from);
    return out;
}

bool StringUtil::stringHasValue(const std::optional<std::string_view>& s) {
    return s && !s->empty();
}

std::string StringUtil::addString(std::string_view str_, int32_t len_, std::string_view dot_) {
    std::string out(str_);
    if (dot_.empty()) return out;
    size_t length = Utf16::length(out);
    size_t step = Utf16::length(dot_);
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    // Whole repeats are added, so the result may overshoot: "7" padded to 4 with "ab" grows 1, 3,
    // 5 and ends as "7abab".
    while (len_ > 0 && length < static_cast<size_t>(len_)) {
        out += dot_;
        length += step;
    }
    return out;
}

bool StringUtil::contains(std::string_view allStr_, std::string_view childStr_) {
    return allStr_.find(childStr_) != std::string_view::npos;
}

} // namespace util
