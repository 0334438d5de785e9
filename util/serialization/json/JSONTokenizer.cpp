/*
 * Cuts JSON text into tokens for the decoder, working on a UTF-16 copy of the text. The reading
 * state is `ch`, the current unit, and `loc`, the index of the unit after it; nextChar moves both
 * together. getNextToken skips white space and comments, then picks a reader by the first
 * character, and each reader leaves `ch` on the first unit after its token. The result sits in the
 * single member token, so a caller must take what it needs before asking for the next. Errors are
 * thrown with the current `loc`.
 */
#include "util/serialization/json/JSONTokenizer.h"

#include "util/serialization/json/JSONEscape.h"
#include "util/serialization/json/JSONParseError.h"

#include "platform/lang/NumberFormat.h"
#include "platform/lang/Utf16.h"

#include <cmath>
#include <limits>

namespace util::serialization::json {

using platform::lang::NumberFormat;
using platform::lang::Utf16;
using platform::lang::Value;

JSONTokenizer::JSONTokenizer(std::string s, bool strict_)
    : strict(strict_), jsonString(std::move(s)), units(Utf16::toUtf16(jsonString)) {
    // Loads the first unit, as the readers expect `ch` to be filled; `loc` becomes 1.
    nextChar();
}

void JSONTokenizer::parseError(const std::string& message) const {
    throw JSONParseError(message, loc, jsonString);
}

int32_t JSONTokenizer::nextChar() {
    // END is -1, which no UTF-16 unit can equal, so a NUL character in the text is not mistaken
    // for its end.
    ch = loc >= 0 && static_cast<uint64_t>(loc) < units.size() ? units[static_cast<size_t>(loc)] : END;
    ++loc;
    return ch;
}

std::string JSONTokenizer::charText(int32_t c) {
    // At the end of the text messages and partly read words simply gain nothing.
    if (c == END) return {};
    char16_t unit = static_cast<char16_t>(c);
    return Utf16::toUtf8(std::u16string_view(&unit, 1));
}

JSONToken* JSONTokenizer::create(JSONTokenType type, Value value) {
    token.type = type;
    token.value = std::move(value);
    return &token;
}

bool JSONTokenizer::isWhiteSpace(int32_t c) const {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (!strict && c == 0xA0);
}

bool JSONTokenizer::isDigit(int32_t c) {
    return c >= '0' && c <= '9';
}

bool JSONTokenizer::isHexDigit(int32_t c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void JSONTokenizer::skipWhite() {
    while (isWhiteSpace(ch))
        nextChar();
}

// Comments are accepted in strict mode too. On return `ch` is the first unit after the comment, or
// unchanged if there was none.
void JSONTokenizer::skipComments() {
    if (ch != '/') return;
    nextChar();
    if (ch == '/') {
        // Only a line feed or the end of the text ends the comment; a lone carriage return does
        // not.
        do {
            nextChar();
        } while (ch != '\n' && ch != END);
        nextChar();
    } else if (ch == '*') {
        nextChar();
        for (;;) {
            if (ch == '*') {
                nextChar();
                if (ch == '/') {
                    nextChar();
                    break;
                }
            } else {
                nextChar();
            }
            if (ch == END) parseError("Multi-line comment not closed");
        }
    } else {
        parseError("Unexpected " + charText(ch) + " encountered (expecting '/' or '*' )");
    }
}

// White space and comments can alternate, so both are skipped until a full round leaves `loc`
// where it was. nextChar advances `loc` even at the end, which makes it a reliable sign of
// progress.
void JSONTokenizer::skipIgnored() {
    int64_t before;
    do {
        before = loc;
        skipWhite();
        skipComments();
    } while (loc != before);
}

JSONToken* JSONTokenizer::getNextToken() {
    skipIgnored();
    switch (ch) {
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case ':': {
        static constexpr struct {
            char c;
            JSONTokenType type;
        } punctuation[] = {{'{', JSONTokenType::LEFT_BRACE},   {'}', JSONTokenType::RIGHT_BRACE},
                           {'[', JSONTokenType::LEFT_BRACKET}, {']', JSONTokenType::RIGHT_BRACKET},
                           {',', JSONTokenType::COMMA},        {':', JSONTokenType::COLON}};
        JSONTokenType type = JSONTokenType::UNKNOWN;
        for (auto& p : punctuation)
            if (p.c == ch) type = p.type;
        // The token must be made before nextChar, which replaces the character it carries.
        create(type, Value(std::string(1, static_cast<char>(ch))));
        nextChar();
        return &token;
    }
    case 't':
        return readWord("true", JSONTokenType::TRUE_, Value(true));
    case 'f':
        return readWord("false", JSONTokenType::FALSE_, Value(false));
    case 'n':
        return readWord("null", JSONTokenType::NULL_, Value::null());
    case 'N':
        // NaN becomes a token in both modes; refusing it in strict mode is left to the decoder.
        return readWord("NaN", JSONTokenType::NAN_, Value(std::numeric_limits<double>::quiet_NaN()));
    case '"':
        return readString();
    case END:
        return nullptr;
    default:
        if (isDigit(ch) || ch == '-') return readNumber();
        parseError("Unexpected " + charText(ch) + " encountered");
    }
}

// Reads exactly as many units as the word has and compares the whole, so the message can show what
// stood there. What follows is not examined: `truex` gives the true token and leaves the x for the
// next call.
JSONToken* JSONTokenizer::readWord(const char* word, JSONTokenType type, Value value) {
    std::string read = charText(ch);
    for (const char* p = word + 1; *p; ++p)
        read += charText(nextChar());
    if (read != word) parseError(std::string("Expecting '") + word + "' but found " + read);
    nextChar();
    return create(type, std::move(value));
}

JSONToken* JSONTokenizer::readNumber() {
    std::string text;
    auto take = [&] {
        // The narrowing loses nothing, as `take` is called only on ASCII characters: signs,
        // digits, the point and the x.
        text += static_cast<char>(ch);
        nextChar();
    };
    auto takeWhile = [&](bool (*test)(int32_t)) {
        while (test(ch))
            take();
    };
    if (ch == '-') take();
    if (!isDigit(ch)) parseError("Expecting a digit");
    bool hex = false;
    if (ch == '0') {
        take();
        if (isDigit(ch)) parseError("A digit cannot immediately follow 0");
        // In strict mode `0x1F` ends here as the number 0, and the x is left to fail as the start
        // of the next token.
        if (!strict && ch == 'x') {
            hex = true;
            take();
            if (!isHexDigit(ch))
                parseError("Number in hex format require at least one hex digit after \"0x\"");
            // The letter e counts as a hexadecimal digit, so `0x1e5` is read whole as 485, not as
            // a number with an exponent.
            takeWhile(isHexDigit);
        }
    } else {
        takeWhile(isDigit);
    }
    if (ch == '.') {
        take();
        if (!isDigit(ch)) parseError("Expecting a digit");
        takeWhile(isDigit);
    }
    if (ch == 'e' || ch == 'E') {
        // An upper-case E is stored in lower case; the sign and digits are taken as they are.
        text += 'e';
        nextChar();
        if (ch == '+' || ch == '-') take();
        if (!isDigit(ch)) parseError("Scientific notation number needs exponent value");
        takeWhile(isDigit);
    }
    double number;
    if (hex) {
        // A fraction after hexadecimal digits makes the whole text no number at all.
        size_t x = text.find('x');
        // The digits are checked from after the x, whose place varies because a minus may stand
        // before the 0. `0x1.8` fails on its point and ends as NaN, refused below.
        bool allHex = true;
        for (size_t i = x + 1; i < text.size(); ++i)
            allHex = allHex && isHexDigit(static_cast<unsigned char>(text[i]));
        number = allHex ? NumberFormat::parseInt(text, 16) : std::numeric_limits<double>::quiet_NaN();
    } else {
        number = NumberFormat::parseNumber(text);
    }
    // Refuses both that NaN and a conversion that overflowed to infinity, so a number token is
    // always finite.
    if (!std::isfinite(number)) parseError("Number " + NumberFormat::toString(number) + " is not valid!");
    return create(JSONTokenType::NUMBER, Value(number));
}

JSONToken* JSONTokenizer::readString() {
    // Errors inside the literal are reported at its first content character.
    size_t begin = static_cast<size_t>(loc);
    size_t quote = begin;
    for (;;) {
        quote = units.find(u'"', quote);
        if (quote == std::u16string::npos) parseError("Unterminated string literal");
        // A quote closes the literal only after an even number of backslashes, since they pair up
        // as escaped backslashes. One before the quote escapes it and the search goes on; two are
        // a complete escape and the quote closes.
        size_t backslashes = 0;
        while (quote - backslashes > begin && units[quote - backslashes - 1] == u'\\')
            ++backslashes;
        if (backslashes % 2 == 0) break;
        ++quote;
    }
    create(JSONTokenType::STRING, Value(unescapeString(begin, quote)));
    // Jumps behind the closing quote and reloads `ch`. For `"ab"` the content starts at 1 and the
    // quote is at 3, so `loc` is set to 4 and nextChar reads the unit there.
    loc = static_cast<int64_t>(quote) + 1;
    nextChar();
    return &token;
}

std::string JSONTokenizer::unescapeString(size_t begin, size_t end) const {
    std::u16string_view content(units.data() + begin, end - begin);
    if (strict)
        for (char16_t c : content)
            if (c < 0x20) parseError("String contains unescaped control character (0x00-0x1F)");
    std::u16string out;
    out.reserve(content.size());
    size_t i = 0;
    while (i < content.size()) {
        size_t slash = content.find(u'\\', i);
        if (slash == std::u16string_view::npos) break;
        // Copies the plain run before the backslash in one piece.
        out.append(content.substr(i, slash - i));
        if (slash + 1 >= content.size()) {
            // Cannot happen for a literal found by readString; kept as written.
            out += u'\\';
            i = content.size();
            break;
        }
        char16_t escape = content[slash + 1];
        i = slash + 2;
        if (escape == u'u') {
            // Cannot wrap around: the check above ensured a unit after the backslash, so `i` is at
            // most the content's size.
            if (content.size() - i < 4)
                parseError("Unexpected end of input.  Expecting 4 hex digits after \\u.");
            char16_t code = 0;
            for (size_t k = 0; k < 4; ++k) {
                char16_t d = content[i + k];
                if (!isHexDigit(d)) parseError("Excepted a hex digit, but found: " + charText(d));
                int v = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
                code = static_cast<char16_t>(code * 16 + v);
            }
            // Each escape adds one unit. A character written as two surrogate escapes becomes
            // whole only in the UTF-8 conversion at the end, which therefore has to take the
            // complete string.
            out += code;
            i += 4;
            continue;
        }
        const JSONEscape* known = nullptr;
        for (const auto& e : JSON_ESCAPES)
            if (e.letter == escape) known = &e;
        // An escape not defined keeps both characters.
        if (known) {
            out += static_cast<char16_t>(known->value);
        } else {
            out += u'\\';
            out += escape;
        }
    }
    // The rest after the last escape, or the whole content if there was none.
    if (i < content.size()) out.append(content.substr(i));
    return Utf16::toUtf8(out);
}

} // namespace util::serialization::json
