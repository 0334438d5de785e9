#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/text/Forward.h"
#include "platform/text/TextModel.h"
#include "platform/text/TextStyle.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::text {

// The laid-out form of a TextModel: one Pango layout per paragraph, and the
// lines of all of them stacked from the top. Coordinates are those of the text
// area, the field's box inside its 2-pixel gutter. Character positions are
// UTF-16 units of the model.
//
// Building shapes the text and breaks the lines; placing them (align) only
// moves lines sideways, so a new field width costs a full build only when the
// text wraps.
class TextLayout {
  public:
    struct Line {
        uint32_t begin = 0;
        // Characters of the line, its line break included.
        uint32_t length = 0;
        double x = 0;   // left edge of the line's text
        double top = 0; // top of the line box
        double width = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        double height() const { return ascent + descent + leading; }
        size_t paragraph = 0;

      private:
        friend class TextLayout;
        int pangoIndex = 0;
        double offsetInParagraph = 0; // where Pango put the line (indent, justification)
        double originShift = 0;       // the line's logical left edge from its drawing origin
    };

    TextLayout() = default;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays out `model` (or, for a password field, as many "*"). Lines wrap in a
    // text area `wrapWidth` wide, or only at line breaks when it is negative. An
    // empty paragraph takes its height from the style of the character before
    // it, or from `emptyStyle` when the text is empty.
    void build(const TextModel& model, const TextStyle& emptyStyle, double wrapWidth, bool password);
    // Places each line in a text area `areaWidth` wide by its paragraph's alignment.
    void align(double areaWidth);

    // At least one line, even for empty text.
    const std::vector<Line>& lines() const { return mLines; }
    // The widest line, with its paragraph's margins and indent.
    double textWidth() const { return mTextWidth; }
    // The lines' heights added up, without the last line's leading; 0 for empty text.
    double textHeight() const { return mTextHeight; }
    // The height of the first line, also when the text is empty.
    double firstLineHeight() const {
        return mLines.empty() ? 0 : mLines.front().ascent + mLines.front().descent;
    }

    // -1 where there is no line or no character.
    int lineAtY(double y) const;
    int lineOfChar(uint32_t index) const;
    int charIndexAt(double x, double y) const;
    // Caret positions: the line a caret at `index` stands on (the last line at
    // the end), its x there, and the caret position nearest a point (a point
    // above or below the text takes the first or last line). A caret never
    // stands after a line's break.
    int lineOfCaret(uint32_t index) const;
    double caretX(uint32_t index) const;
    uint32_t caretIndexAt(double x, double y) const;
    uint32_t caretIndexOnLine(int line, double x) const;
    // The box of a character; a line break gives an empty box at the line's end.
    std::optional<geom::Rectangle> charBounds(uint32_t index) const;

    // Draws every line whose box meets [top, bottom) of the text area.
    void draw(cairo_t* cr, double top, double bottom) const;

    // The font families the text was actually shaped with, in order of use.
    std::vector<std::string> fontFamiliesUsed() const;

  private:
    struct LayoutDeleter {
        void operator()(PangoLayout* l) const { g_object_unref(l); }
    };
    struct Paragraph {
        std::unique_ptr<PangoLayout, LayoutDeleter> layout;
        TextStyle style;
        uint32_t begin = 0;
        uint32_t end = 0;
        uint32_t next = 0;
        // The byte offset of each UTF-16 unit of the paragraph's text, and of its end.
        std::vector<uint32_t> unitToByte;
        std::string shown; // what is laid out: the text, or stars
        uint32_t toUnit(int byte) const;
    };

    void buildParagraph(Paragraph& p, const TextModel& model, double wrapWidth);
    PangoLayoutLine* pangoLine(const Line& line) const;

    std::vector<Paragraph> mParagraphs;
    std::vector<Line> mLines;
    double mTextWidth = 0;
    double mTextHeight = 0;
};

} // namespace platform::text
