/*
 * Replaces, matches, searches and splits UTF-8 text by a regular expression or, for replace and
 * split, a literal string. The replace overloads and a global match first collect the byte bounds
 * of their matches, then build the result from those bounds. search and the expression form of
 * split call RegExp::find directly, so the global flag and lastIndex play no part in them. Offsets
 * stay in bytes internally and become UTF-16 units for a replacer's index argument and the result
 * of search.
 */
#include "platform/lang/StringRegex.h"

#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/Utf16.h"

#include <vector>

namespace platform::lang {

namespace {

constexpr size_t npos = RegExp::npos;

// The byte after the character at `at`, or past the end when there is none.
size_t afterChar(std::string_view text, size_t at) {
    // One past the end is a position from which the loops in findMatches and split no longer
    // search.
    if (at >= text.size()) return text.size() + 1;
    Utf16::next(text, at);
    return at;
}

// Byte bounds of the matches found, each as (groups + 1) start/end pairs, so that
// replacements see every match before any replacer function runs (a replacer may
// use the same expression again).
struct Matches {
    size_t pairs = 1;
    std::vector<size_t> bounds;

    size_t count() const { return bounds.size() / (2 * pairs); }
    // With one group, pairs is 2 and match 1 begins at element 4.
    const size_t* at(size_t k) const { return bounds.data() + k * 2 * pairs; }
};

Matches findMatches(std::string_view text, RegExp& re) {
    Matches m;
    m.pairs = re.groupCount() + 1;
    size_t from = 0;
    while (from <= text.size() && re.find(text, from)) {
        for (size_t g = 0; g < m.pairs; ++g) {
            m.bounds.push_back(re.groupStart(g));
            m.bounds.push_back(re.groupEnd(g));
        }
        if (!re.global()) break;
        const size_t end = re.groupEnd(0);
        // An empty match would be found again at the same place, so the search moves on by one
        // character. With "g", a* on "aab" gives bytes 0 to 2, an empty match at 2 and another at
        // 3; from then becomes 4 and the loop ends.
        from = end == re.groupStart(0) ? afterChar(text, end) : end;
    }
    // The scan began at byte 0 whatever lastIndex held, and a global expression is left ready to
    // start over.
    if (re.global()) re.setLastIndex(0);
    return m;
}

Matches findLiteral(std::string_view text, std::string_view pattern) {
    Matches m;
    // Takes the first occurrence alone. An empty pattern is found at 0, so the replacement goes in
    // front of the text. pairs stays 1, which leaves "$1" without a group to name.
    if (const size_t at = text.find(pattern); at != std::string_view::npos)
        m.bounds = {at, at + pattern.size()};
    return m;
}

std::string_view groupText(std::string_view text, const size_t* b, size_t g) {
    return b[2 * g] == npos ? std::string_view() : text.substr(b[2 * g], b[2 * g + 1] - b[2 * g]);
}

bool isReplacementDigit(char c) {
    return c >= '0' && c <= '9';
}

void appendSubstitution(std::string& out, std::string_view replacement, std::string_view text,
                        const size_t* b, size_t groups) {
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '$' || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const char n = replacement[i + 1];
        if (n == '$') {
            out += '$';
        } else if (n == '&') {
            out += groupText(text, b, 0);
        } else if (n == '`') {
            out += text.substr(0, b[0]);
        } else if (n == '\'') {
            out += text.substr(b[1]);
        } else if (isReplacementDigit(n)) {
            // Two digits when they name a group, else one; "$0" and unknown groups stay as written.
            size_t g = static_cast<size_t>(n - '0');
            size_t digits = 1;
            if (i + 2 < replacement.size() && isReplacementDigit(replacement[i + 2])) {
                // With 5 groups, "$12" is group 1 followed by a literal "2"; with 12 groups it is
                // group 12. "$01" is group 1.
                const size_t two = g * 10 + static_cast<size_t>(replacement[i + 2] - '0');
                if (two >= 1 && two <= groups) {
                    g = two;
                    digits = 2;
                }
            }
            if (g < 1 || g > groups) {
                out += '$';
                // The digit is not consumed here; the next pass copies it as an ordinary
                // character.
                continue;
            }
            out += groupText(text, b, g);
            i += digits;
            continue;
        } else {
            out += '$';
            continue;
        }
        ++i;
    }
}

// Code-unit positions of byte offsets visited in increasing order, in one pass.
class UnitCursor {
  public:
    explicit UnitCursor(std::string_view text) : mText(text) {}
    size_t unitsAt(size_t byte) {
        // The cursor never moves back, so a byte before it would get the count of the later
        // position.
        while (mByte < byte && mByte < mText.size())
            mUnits += Utf16::next(mText, mByte) >= 0x10000 ? 2 : 1;
        return mUnits;
    }

  private:
    std::string_view mText;
    size_t mByte = 0;
    size_t mUnits = 0;
};

std::string replaceWith(std::string_view text, const Matches& m, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t k = 0; k < m.count(); ++k) {
        const size_t* b = m.at(k);
        out += text.substr(from, b[0] - from);
        appendSubstitution(out, replacement, text, b, m.pairs - 1);
        from = b[1];
    }
    out += text.substr(from);
    return out;
}

std::string replaceWith(std::string_view text, const Matches& m, const Function& replacer) {
    std::string out;
    out.reserve(text.size());
    UnitCursor units(text);
    const Value input(text);
    std::vector<Value> args;
    size_t from = 0;
    for (size_t k = 0; k < m.count(); ++k) {
        const size_t* b = m.at(k);
        args.clear();
        // A group that took no part reaches the replacer as undefined, while a replacement string
        // sees it as empty text. The match position and the whole text follow the groups.
        for (size_t g = 0; g < m.pairs; ++g)
            args.push_back(b[2 * g] == npos ? Value() : Value(groupText(text, b, g)));
        args.push_back(Value(static_cast<int32_t>(units.unitsAt(b[0]))));
        args.push_back(input);
        out += text.substr(from, b[0] - from);
        // The result is appended as it stands; a "$" in it has no special meaning.
        out += replacer.call(args).toString();
        from = b[1];
    }
    out += text.substr(from);
    return out;
}

// The item goes in before the limit is checked, so limit must be at least 1; both split overloads
// return early for 0. False means the array is now full.
bool pushUnlessFull(Array& out, Value item, uint32_t limit) {
    out.push(std::move(item));
    return out.length() < limit;
}

} // namespace

std::string replace(std::string_view text, RegExp& pattern, std::string_view replacement) {
    return replaceWith(text, findMatches(text, pattern), replacement);
}

std::string replace(std::string_view text, RegExp& pattern, const Function& replacer) {
    return replaceWith(text, findMatches(text, pattern), replacer);
}

std::string replace(std::string_view text, std::string_view pattern, std::string_view replacement) {
    return replaceWith(text, findLiteral(text, pattern), replacement);
}

std::string replace(std::string_view text, std::string_view pattern, const Function& replacer) {
    return replaceWith(text, findLiteral(text, pattern), replacer);
}

Value match(std::string_view text, RegExp& pattern) {
    // Without "g" the result holds the first match and its groups; with "g" it lists whole matches
    // and no groups.
    if (!pattern.global()) return pattern.exec(text);
    const Matches m = findMatches(text, pattern);
    if (m.count() == 0) return Value::null();
    auto out = Array::make();
    for (size_t k = 0; k < m.count(); ++k)
        out->push(Value(groupText(text, m.at(k), 0)));
    return Value(out);
}

int32_t search(std::string_view text, RegExp& pattern) {
    if (!pattern.find(text, 0)) return -1;
    return static_cast<int32_t>(Utf16::unitOffset(text, pattern.groupStart(0)));
}

ArrayPtr split(std::string_view text, RegExp& separator, uint32_t limit) {
    auto out = Array::make();
    if (limit == 0) return out;
    if (text.empty()) {
        // Empty text gives no pieces when the separator can match it, otherwise one empty piece.
        if (!separator.find(text, 0)) out->push(Value(std::string()));
        return out;
    }
    // p: where the current piece begins; q: where the next separator may begin. A
    // separator that would end where the piece begins (an empty one) is skipped.
    size_t p = 0, q = 0;
    while (q < text.size() && separator.find(text, q)) {
        const size_t s = separator.groupStart(0);
        const size_t e = separator.groupEnd(0);
        if (s >= text.size()) break;
        // Splitting "ab" by an empty match: the one at 0 ends where the piece begins, so q moves
        // to 1; the one at 1 yields "a" and sets p to 1; it is then found again and skipped, and
        // "b" is left as the last piece.
        if (e == p) {
            q = afterChar(text, s);
            continue;
        }
        if (!pushUnlessFull(*out, Value(text.substr(p, s - p)), limit)) return out;
        // Captured groups are placed between the pieces and count towards the limit.
        for (size_t g = 1; g <= separator.groupCount(); ++g)
            if (!pushUnlessFull(*out, separator.groupValue(text, g), limit)) return out;
        p = q = e;
    }
    // A full array has already been returned, so there is room for this last piece.
    out->push(Value(text.substr(p)));
    return out;
}

ArrayPtr split(std::string_view text, std::string_view separator, uint32_t limit) {
    auto out = Array::make();
    if (limit == 0) return out;
    if (separator.empty()) {
        // Cuts between whole characters, so one that takes two UTF-16 units stays in one piece.
        // Empty text gives an empty array.
        for (size_t i = 0; i < text.size();) {
            const size_t begin = i;
            Utf16::next(text, i);
            if (!pushUnlessFull(*out, Value(text.substr(begin, i - begin)), limit)) break;
        }
        return out;
    }
    size_t p = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, p)) {
        if (!pushUnlessFull(*out, Value(text.substr(p, at - p)), limit)) return out;
        p = at + separator.size();
    }
    // The rest is added even when empty: "a,b," split by "," gives "a", "b" and "".
    out->push(Value(text.substr(p)));
    return out;
}

} // namespace platform::lang
