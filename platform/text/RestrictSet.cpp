/*
 * Compiles a restrict string into an ordered list of accepting and refusing ranges, then tests
 * characters against it. The constructor first resolves backslashes, then reads carets and dashes,
 * so an escaped one is an ordinary character.
 */
#include "platform/text/RestrictSet.h"

#include "platform/lang/Utf16.h"

namespace platform::text {

RestrictSet::RestrictSet(const std::optional<std::string>& restrict) {
    if (!restrict) {
        mAll = true;
        return;
    }
    std::vector<char32_t> chars;
    std::vector<bool> literal;
    const std::string& s = * restrict;
    for (size_t i = 0; i < s.size();) {
        char32_t c = lang::Utf16::next(s, i);
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c == '\\' && i < s.size()) {
            chars.push_back(lang::Utf16::next(s, i));
            literal.push_back(true);
        } else {
            chars.push_back(c);
            literal.push_back(false);
        }
    }
    bool accepting = true;
    // For "^0-9" everything starts accepted; the loop meets the same caret, switches to refusing
    // and adds 0 to 9 as refused.
    if (!chars.empty() && chars[0] == '^' && !literal[0]) mStartAccepting = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '^' && !literal[i]) {
            accepting = !accepting;
            continue;
        }
        char32_t first = chars[i], last = chars[i];
        // "a-z": an unescaped dash between two characters.
        if (i + 2 < chars.size() && chars[i + 1] == '-' && !literal[i + 1] &&
            !(chars[i + 2] == '^' && !literal[i + 2])) {
            last = chars[i + 2];
            i += 2;
            // "z-a" means the same as "a-z".
            if (last < first) std::swap(first, last);
        }
        mEntries.push_back({first, last, accepting});
    }
}

bool RestrictSet::accepts(char32_t c) const {
    if (mAll) return true;
    bool ok = mStartAccepting;
    // No early exit, because later entries override: with "a-z^q", q is first accepted, then
    // refused.
    for (const Entry& e : mEntries)
        if (c >= e.first && c <= e.last) ok = e.accept;
    return ok;
}

} // namespace platform::text
