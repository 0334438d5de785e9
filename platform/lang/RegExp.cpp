/*
 * Compiles the translated pattern once, in the constructor, and runs each search through find,
 * which fills the match data that groupStart, groupEnd and groupValue read. exec and test share
 * searchFromLastIndex, which for a global expression turns lastIndex from UTF-16 units into a byte
 * offset before the search and back into units after it. registerClass makes the properties, exec
 * and test reachable by name.
 */
#include "platform/lang/RegExp.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/lang/RegExpTranslator.h"
#include "platform/lang/Utf16.h"

// Must come before the include: it maps the unsuffixed pcre2 names to the 8-bit library, whose
// types the header declares with the _8 ending.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>

namespace platform::lang {

namespace {

std::string pcre2Message(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    // PCRE2 returns a negative number when it has no text for the code or the buffer is too small;
    // the bare number is reported then.
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

// The byte where a search from the code-unit position `units` begins, or npos past
// the end. A position inside a surrogate pair moves past that character, so that
// stepping lastIndex by one unit after an empty match always makes progress.
size_t searchStart(std::string_view text, size_t units) {
    // Take "a", a four-byte character that counts two units, and "b": position 1 gives byte 1,
    // positions 2 and 3 both give byte 5, position 4 gives the end at byte 6, and position 5 gives
    // npos.
    size_t i = 0, u = 0;
    while (i < text.size() && u < units)
        u += Utf16::next(text, i) >= 0x10000 ? 2 : 1;
    return u < units ? RegExp::npos : i;
}

PCRE2_SPTR subject(std::string_view text) {
    // PCRE2 refuses a null subject even when it is empty.
    return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
}

} // namespace

void RegExp::CodeDeleter::operator()(pcre2_real_code_8* code) const {
    pcre2_code_free(code);
}

void RegExp::MatchDataDeleter::operator()(pcre2_real_match_data_8* data) const {
    pcre2_match_data_free(data);
}

RegExp::RegExp(std::string_view source, std::string_view flags) : mSource(source) {
    for (char f : flags) {
        switch (f) {
        case 'g':
            mGlobal = true;
            break;
        case 'i':
            mIgnoreCase = true;
            break;
        case 'm':
            mMultiline = true;
            break;
        case 's':
            mDotall = true;
            break;
        case 'x':
            mExtended = true;
            break;
        default:
            break;
        }
    }
    const RegExpTranslator::Result translated =
        RegExpTranslator::translate(source, mMultiline, mDotall, mExtended);
    // Multiline anchors and the dot are translated, so PCRE2's own multiline mode
    // stays off; "$" without it must not match before a final line feed.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                       PCRE2_MATCH_UNSET_BACKREF;
    if (mIgnoreCase) options |= PCRE2_CASELESS;
    if (mDotall) options |= PCRE2_DOTALL;
    if (mExtended) options |= PCRE2_EXTENDED;

    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.pattern.data()),
                                     translated.pattern.size(), options, &error, &offset, nullptr);
    if (!code) {
        // The offset counts bytes of the translated pattern, so origin maps it back to the source.
        // An offset at the pattern's end has no entry and is reported as the end of the source.
        const size_t at = offset < translated.origin.size() ? translated.origin[offset] : source.size();
        throw SyntaxError("Invalid regular expression /" + mSource + "/: " + pcre2Message(error) +
                          " at position " + std::to_string(Utf16::unitOffset(source, at)));
    }
    // Owned from here on, so the code is freed if creating the match data below fails and the
    // constructor throws.
    mCode.reset(code);
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    mGroupCount = captures;
    // Sized from the pattern, so it has room for the whole match and every group.
    mMatch.reset(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!mMatch) throw std::bad_alloc();
}

RegExp::~RegExp() = default;

bool RegExp::find(std::string_view text, size_t start) {
    // Cleared first, so that after a failed or throwing search the groups read as npos instead of
    // showing the earlier match.
    mMatchedPairs = 0;
    const int rc = pcre2_match(mCode.get(), subject(text), text.size(), start, 0, mMatch.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw Error("RegExp /" + mSource + "/ failed: " + pcre2Message(rc));
    // rc is one more than the highest group that was set. For (a)|(b) on "a" it is 2, which puts
    // group 2 out of range; on "b" it is 3, and group 1 is recognised by PCRE2_UNSET.
    mMatchedPairs = static_cast<size_t>(rc);
    return true;
}

size_t RegExp::groupStart(size_t i) const {
    if (i >= mMatchedPairs) return npos;
    const PCRE2_SIZE at = pcre2_get_ovector_pointer(mMatch.get())[2 * i];
    return at == PCRE2_UNSET ? npos : at;
}

size_t RegExp::groupEnd(size_t i) const {
    if (i >= mMatchedPairs) return npos;
    const PCRE2_SIZE at = pcre2_get_ovector_pointer(mMatch.get())[2 * i + 1];
    return at == PCRE2_UNSET ? npos : at;
}

Value RegExp::groupValue(std::string_view text, size_t i) const {
    const size_t begin = groupStart(i);
    if (begin == npos) return Value();
    return Value(text.substr(begin, groupEnd(i) - begin));
}

bool RegExp::searchFromLastIndex(std::string_view text) {
    // Without "g", lastIndex is neither read nor changed.
    if (!mGlobal) return find(text, 0);
    const size_t start = searchStart(text, mLastIndex);
    if (start == npos || !find(text, start)) {
        mLastIndex = 0;
        return false;
    }
    const size_t begin = groupStart(0);
    const size_t end = groupEnd(0);
    // An empty match found right at lastIndex leaves it where it was, so a caller that loops has
    // to step it forward itself.
    mLastIndex = static_cast<uint32_t>(Utf16::unitOffset(text, begin) +
                                       Utf16::length(text.substr(begin, end - begin)));
    return true;
}

Value RegExp::exec(std::string_view text) {
    if (!searchFromLastIndex(text)) return Value::null();
    std::vector<Value> items;
    items.reserve(mGroupCount + 1);
    // Runs over all groups of the pattern, not just the matched pairs, so the array has groupCount
    // + 1 items for every match.
    for (size_t i = 0; i <= mGroupCount; ++i)
        items.push_back(groupValue(text, i));
    auto result = Array::make(std::move(items));
    result->named().set("index", Value(static_cast<int32_t>(Utf16::unitOffset(text, groupStart(0)))));
    result->named().set("input", Value(text));
    return Value(result);
}

bool RegExp::test(std::string_view text) {
    return searchFromLastIndex(text);
}

std::string RegExp::toString() const {
    std::string out = "/" + mSource + "/";
    if (mGlobal) out += 'g';
    if (mIgnoreCase) out += 'i';
    if (mMultiline) out += 'm';
    if (mDotall) out += 's';
    if (mExtended) out += 'x';
    return out;
}

ClassInfo& RegExp::staticClassInfo() {
    static ClassInfo info("RegExp", &NativeObject::staticClassInfo());
    return info;
}

void RegExp::registerClass() {
    ClassInfo& c = staticClassInfo();
    c.setFactory([] { return NativePtr(make("")); });
    c.property<RegExp>("source", &RegExp::source);
    c.property<RegExp>("global", &RegExp::global);
    c.property<RegExp>("ignoreCase", &RegExp::ignoreCase);
    c.property<RegExp>("multiline", &RegExp::multiline);
    c.property<RegExp>("dotall", &RegExp::dotall);
    c.property<RegExp>("extended", &RegExp::extended);
    c.property<RegExp>("lastIndex", &RegExp::lastIndex, &RegExp::setLastIndex);
    // A call without arguments searches the text of an undefined value. The returned string is a
    // temporary that lives until the exec or test call using it has finished.
    auto text = [](std::span<const Value> args) {
        return args.empty() ? Value().toString() : args[0].toString();
    };
    c.addMethod("exec", [text](NativeObject& o, std::span<const Value> args) {
        return static_cast<RegExp&>(o).exec(text(args));
    });
    c.addMethod("test", [text](NativeObject& o, std::span<const Value> args) {
        return Value(static_cast<RegExp&>(o).test(text(args)));
    });
}

} // namespace platform::lang
