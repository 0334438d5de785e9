#include "platform/lang/RegExpTranslator.h"

#include <cstdint>

namespace platform::lang {

namespace {

// The white space and line terminators of \s, and their complement, as the
// insides of a character class so that both can sit in a class of their own.
constexpr std::string_view kSpaces =
    "\\x{09}-\\x{0d}\\x{20}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}\\x{205f}\\x{3000}"
    "\\x{feff}";
constexpr std::string_view kNonSpaces =
    "\\x{00}-\\x{08}\\x{0e}-\\x{1f}\\x{21}-\\x{9f}\\x{a1}-\\x{167f}\\x{1681}-\\x{1fff}\\x{200b}-\\x{2027}"
    "\\x{202a}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}\\x{3001}-\\x{fefe}\\x{ff00}-\\x{10ffff}";
constexpr std::string_view kNotLineTerminator = "[^\\n\\r\\x{2028}\\x{2029}]";
// Multiline anchors: no character, or a line terminator, on that side.
constexpr std::string_view kLineStart = "(?<![^\\n\\r\\x{2028}\\x{2029}])";
constexpr std::string_view kLineEnd = "(?![^\\n\\r\\x{2028}\\x{2029}])";

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool readHex(std::string_view s, size_t at, size_t digits, uint32_t& value) {
    if (at + digits > s.size()) return false;
    value = 0;
    for (size_t k = at; k < at + digits; ++k) {
        const char c = s[k];
        uint32_t d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + d;
    }
    return true;
}

std::string codePointEscape(uint32_t cp) {
    static const char* hex = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), hex[cp & 0xF]);
        cp >>= 4;
    } while (cp);
    return "\\x{" + digits + "}";
}

class Writer {
  public:
    explicit Writer(RegExpTranslator::Result& out) : mOut(out) {}
    void emit(std::string_view text, size_t from) {
        mOut.pattern += text;
        mOut.origin.insert(mOut.origin.end(), text.size(), from);
    }

  private:
    RegExpTranslator::Result& mOut;
};

// Translates the escape at `i` (a backslash) and returns the position after it.
size_t translateEscape(std::string_view s, size_t i, bool inClass, Writer& w) {
    const size_t at = i;
    if (i + 1 >= s.size()) {
        w.emit("\\", at); // PCRE2 reports the dangling backslash
        return i + 1;
    }
    const char e = s[i + 1];
    switch (e) {
    case 'd':
    case 'D':
    case 'w':
    case 'W':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        w.emit(s.substr(i, 2), at);
        return i + 2;
    case 'B':
        // In a class there is no boundary to assert; the letter stands for itself.
        w.emit(inClass ? "B" : "\\B", at);
        return i + 2;
    case 's':
        w.emit(inClass ? std::string(kSpaces) : "[" + std::string(kSpaces) + "]", at);
        return i + 2;
    case 'S':
        w.emit(inClass ? std::string(kNonSpaces) : "[^" + std::string(kSpaces) + "]", at);
        return i + 2;
    case 'v':
        w.emit("\\x{0b}", at);
        return i + 2;
    case 'c':
        if (i + 2 < s.size() && isAsciiLetter(s[i + 2])) {
            w.emit(s.substr(i, 3), at);
            return i + 3;
        }
        w.emit("\\\\c", at);
        return i + 2;
    case 'x': {
        uint32_t v = 0;
        if (readHex(s, i + 2, 2, v)) {
            w.emit(codePointEscape(v), at);
            return i + 4;
        }
        w.emit("x", at);
        return i + 2;
    }
    case 'u': {
        uint32_t unit = 0;
        if (!readHex(s, i + 2, 4, unit)) {
            w.emit("u", at);
            return i + 2;
        }
        size_t next = i + 6;
        uint32_t low = 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next + 1 < s.size() && s[next] == '\\' &&
            s[next + 1] == 'u' && readHex(s, next + 2, 4, low) && low >= 0xDC00 && low <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            next += 6;
        }
        // A lone surrogate cannot be UTF-8; text that had one carries U+FFFD in its place.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
        w.emit(codePointEscape(unit), at);
        return next;
    }
    case 'k':
        w.emit(i + 2 < s.size() && s[i + 2] == '<' ? "\\k" : "k", at);
        return i + 2;
    default:
        // An escaped letter without a meaning is the letter (PCRE2 would read \a, \e,
        // \h, \p, \Q, \K ... as its own constructs). Other characters escape themselves.
        if (isAsciiLetter(e))
            w.emit(s.substr(i + 1, 1), at);
        else
            w.emit(s.substr(i, 2), at);
        return i + 2;
    }
}

} // namespace

RegExpTranslator::Result RegExpTranslator::translate(std::string_view source, bool multiline, bool dotall,
                                                     bool extended) {
    Result out;
    out.pattern.reserve(source.size() * 2);
    out.origin.reserve(source.size() * 2);
    Writer w(out);
    bool inClass = false;
    size_t i = 0;
    while (i < source.size()) {
        const size_t at = i;
        const char c = source[i];
        if (c == '\\') {
            i = translateEscape(source, i, inClass, w);
            continue;
        }
        if (inClass) {
            if (c == ']') inClass = false;
            // "[" inside a class is literal here; PCRE2 would start a POSIX class with it.
            w.emit(c == '[' ? "\\[" : source.substr(i, 1), at);
            ++i;
            continue;
        }
        switch (c) {
        case '[':
            inClass = true;
            ++i;
            // A "]" right after the opening (or after "^") closes an empty class.
            if (i < source.size() && source[i] == '^') {
                w.emit("[^", at);
                ++i;
            } else {
                w.emit("[", at);
            }
            continue;
        case '.':
            w.emit(dotall ? "." : kNotLineTerminator, at);
            break;
        case '^':
            w.emit(multiline ? kLineStart : "^", at);
            break;
        case '$':
            w.emit(multiline ? kLineEnd : "$", at);
            break;
        case '#':
            if (extended) {
                // A comment runs to the line feed; copied whole so nothing in it is translated.
                size_t end = source.find('\n', i);
                if (end == std::string_view::npos) end = source.size();
                w.emit(source.substr(i, end - i), at);
                i = end;
                continue;
            }
            w.emit("#", at);
            break;
        default:
            w.emit(source.substr(i, 1), at);
            break;
        }
        ++i;
    }
    return out;
}

} // namespace platform::lang
