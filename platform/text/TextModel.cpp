/*
 * Edits text held as UTF-8 while positions and style runs count UTF-16 units. Each edit cuts runs
 * at the edges of its range, changes those between, then has normalise() restore the invariants:
 * runs cover the text without gaps, equal neighbours are merged, and paragraph members agree
 * across a paragraph. The revision goes up last. Empty text has no runs.
 */
#include "platform/text/TextModel.h"

#include "platform/lang/Utf16.h"
#include "platform/text/TextFormat.h"

#include <algorithm>

namespace platform::text {

using lang::Utf16;

void TextModel::setText(std::string_view text, const TextStyle& style) {
    mText = text;
    mLength = uint32_t(Utf16::length(mText));
    mRuns.clear();
    if (mLength > 0) mRuns.push_back({mLength, style});
    normalise();
    ++mRevision;
}

// With runs ending at 5 and 10, replacing [3, 7) by two characters cuts them to 3, 5, 7, 10,
// erases the middle two, moves 10 to 8 and inserts a run ending at 5: 3, 5, 8.
void TextModel::replace(uint32_t begin, uint32_t end, std::string_view text, const TextStyle& style) {
    end = std::min(end, mLength);
    begin = std::min(begin, end);
    size_t b = Utf16::byteOffset(mText, begin), e = Utf16::byteOffset(mText, end);
    // Positions inside a surrogate pair fall back to the start of the character.
    begin = uint32_t(Utf16::unitOffset(mText, b));
    end = uint32_t(Utf16::unitOffset(mText, e));
    mText.replace(b, e - b, text);
    uint32_t added = uint32_t(Utf16::length(text));

    size_t first = splitAt(begin);
    size_t last = splitAt(end);
    mRuns.erase(mRuns.begin() + first, mRuns.begin() + last);
    for (size_t i = first; i < mRuns.size(); ++i)
        mRuns[i].end = mRuns[i].end - (end - begin) + added;
    if (added > 0) mRuns.insert(mRuns.begin() + first, Run{begin + added, style});
    // Must precede normalise(), because paragraphs() ends the last paragraph at mLength.
    mLength = mLength - (end - begin) + added;
    normalise();
    ++mRevision;
}

void TextModel::applyFormat(uint32_t begin, uint32_t end, const TextFormat& format) {
    end = std::min(end, mLength);
    begin = std::min(begin, end);
    size_t first = splitAt(begin), last = splitAt(end);
    for (size_t i = first; i < last; ++i)
        format.applyCharacterMembersTo(mRuns[i].style);
    if (format.hasParagraphMembers()) {
        for (const Paragraph& p : paragraphs()) {
            // The second test lets an empty range at a paragraph's first character reach that
            // paragraph, though it formats no characters.
            bool touched =
                (p.begin < end && begin < p.next) || (begin == end && begin >= p.begin && begin < p.next);
            if (!touched) continue;
            size_t pf = splitAt(p.begin), pl = splitAt(p.next);
            for (size_t i = pf; i < pl; ++i)
                format.applyParagraphMembersTo(mRuns[i].style);
        }
    }
    normalise();
    ++mRevision;
}

TextFormatPtr TextModel::formatOf(uint32_t begin, uint32_t end) const {
    end = std::min(end, mLength);
    TextFormatPtr fmt;
    for (size_t i = 0; i < mRuns.size(); ++i) {
        if (mRuns[i].end <= begin || runBegin(i) >= end) continue;
        if (!fmt)
            fmt = TextFormat::fromStyle(mRuns[i].style);
        else
            fmt->keepCommon(mRuns[i].style);
    }
    return fmt ? fmt : TextFormat::make();
}

// The reference points into the runs or at `fallback`, so it should not be kept across an edit.
const TextStyle& TextModel::styleAt(uint32_t pos, const TextStyle& fallback) const {
    if (mRuns.empty()) return fallback;
    for (const Run& r : mRuns)
        if (pos < r.end) return r.style;
    return mRuns.back().style;
}

// Walks bytes with `i` and UTF-16 units with `unit`. "ab\r\nc" gives {0, 2, 4} and {4, 5, 5}; a
// break at the very end leaves an empty last paragraph.
std::vector<TextModel::Paragraph> TextModel::paragraphs() const {
    std::vector<Paragraph> out;
    uint32_t unit = 0, start = 0;
    for (size_t i = 0; i < mText.size();) {
        char32_t c = Utf16::next(mText, i);
        uint32_t width = c >= 0x10000 ? 2 : 1;
        if (isBreak(c)) {
            uint32_t next = unit + 1;
            if (c == '\r' && i < mText.size() && mText[i] == '\n') {
                ++i;
                ++next;
            }
            out.push_back({start, unit, next});
            start = unit = next;
            continue;
        }
        unit += width;
    }
    out.push_back({start, mLength, mLength});
    return out;
}

// A cut inserts a run before the one it divides, shifting later indices, so callers split the
// lower position first. At or past the end nothing is cut and the run count is returned.
size_t TextModel::splitAt(uint32_t pos) {
    for (size_t i = 0; i < mRuns.size(); ++i) {
        uint32_t b = runBegin(i);
        if (pos == b) return i;
        if (pos < mRuns[i].end) {
            mRuns.insert(mRuns.begin() + i, Run{pos, mRuns[i].style});
            return i + 1;
        }
    }
    return mRuns.size();
}

// Paragraph members are levelled before merging, since that can make neighbours equal. When an
// edit removes a break, the joined paragraph takes the members of its first character.
void TextModel::normalise() {
    if (!mRuns.empty()) {
        for (const Paragraph& p : paragraphs()) {
            if (p.next == p.begin) continue;
            size_t pf = splitAt(p.begin), pl = splitAt(p.next);
            TextStyle lead = mRuns[pf].style;
            for (size_t i = pf + 1; i < pl; ++i)
                mRuns[i].style.takeParagraphMembers(lead);
        }
    }
    std::vector<Run> merged;
    for (Run& r : mRuns) {
        if (!merged.empty() && merged.back().style == r.style)
            merged.back().end = r.end;
        else if (merged.empty() ? r.end > 0 : r.end > merged.back().end)
            merged.push_back(std::move(r));
    }
    mRuns = std::move(merged);
}

} // namespace platform::text
