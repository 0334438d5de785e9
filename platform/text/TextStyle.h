#pragma once

#include <cstdint>
#include <string>

namespace platform::text {

// The complete format of a stretch of text: every member has a value. A
// TextFormat is the partial form (unset members change nothing).
//
// Character members apply to each character; paragraph members (align,
// margins, indents, leading) are kept equal across a paragraph.
struct TextStyle {
    // Character members.
    std::string font = "Verdana";
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string url;
    std::string target;
    double letterSpacing = 0;
    bool kerning = false;
    // Paragraph members.
    std::string align = "left";
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double blockIndent = 0;
    double leading = 0;
    bool bullet = false;

    bool operator==(const TextStyle&) const = default;
    // Only the character members differ.
    bool sameParagraph(const TextStyle& o) const {
        return align == o.align && leftMargin == o.leftMargin && rightMargin == o.rightMargin &&
               indent == o.indent && blockIndent == o.blockIndent && leading == o.leading &&
               bullet == o.bullet;
    }
    void takeParagraphMembers(const TextStyle& o) {
        align = o.align;
        leftMargin = o.leftMargin;
        rightMargin = o.rightMargin;
        indent = o.indent;
        blockIndent = o.blockIndent;
        leading = o.leading;
        bullet = o.bullet;
    }
};

} // namespace platform::text
