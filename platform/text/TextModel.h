#pragma once

#include "platform/text/Forward.h"
#include "platform/text/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// What a text field says, apart from how it is laid out: the text (UTF-8) and
// its formats as runs over UTF-16 positions, the runtime's character positions.
// Editing works on this model alone; the layout is rebuilt from it.
//
// Line breaks are "\r", "\n" or "\r\n" (one break of two characters). A
// paragraph's format members are kept equal across it, as the runtime keeps them.
class TextModel {
  public:
    struct Run {
        uint32_t end; // the run covers [end of the run before, end)
        TextStyle style;
    };
    struct Paragraph {
        uint32_t begin;
        uint32_t end;  // before the line break
        uint32_t next; // after the line break (the text's length for the last paragraph)
    };

    const std::string& text() const { return mText; }
    // In UTF-16 code units.
    uint32_t length() const { return mLength; }
    const std::vector<Run>& runs() const { return mRuns; }
    // Changes with every edit, so a layout can tell whether it is stale.
    uint64_t revision() const { return mRevision; }

    // The whole text, in one style.
    void setText(std::string_view text, const TextStyle& style);
    // Replaces [begin, end) (clamped to the text) with `text` in `style`.
    void replace(uint32_t begin, uint32_t end, std::string_view text, const TextStyle& style);
    // Applies the set members to [begin, end); paragraph members go to every
    // paragraph that the range touches, whole.
    void applyFormat(uint32_t begin, uint32_t end, const TextFormat& format);
    // The members that are the same over [begin, end) (which must not be empty).
    TextFormatPtr formatOf(uint32_t begin, uint32_t end) const;
    // The style of the character at `pos` (the last one past the end); `fallback`
    // when the text is empty.
    const TextStyle& styleAt(uint32_t pos, const TextStyle& fallback) const;

    // At least one: empty text is one empty paragraph.
    std::vector<Paragraph> paragraphs() const;
    // Line breaks: "\r\n" counts as one break of two units.
    static bool isBreak(char32_t c) { return c == '\r' || c == '\n'; }

  private:
    // Makes `pos` a run boundary; returns the index of the run that starts there.
    size_t splitAt(uint32_t pos);
    uint32_t runBegin(size_t i) const { return i == 0 ? 0 : mRuns[i - 1].end; }
    // Equal neighbours become one run; each paragraph takes the paragraph members
    // of its first character.
    void normalise();

    std::string mText;
    uint32_t mLength = 0;
    std::vector<Run> mRuns;
    uint64_t mRevision = 0;
};

} // namespace platform::text
