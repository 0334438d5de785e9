/*
 * Lays out a TextModel with Pango, one layout per paragraph, and flattens the results into one
 * list of lines that answers questions about positions and is drawn with cairo. build makes the
 * paragraphs and lines; align then gives the lines their x, so it has to run before drawing or any
 * question that involves x, and again when the area's width changes. Callers count in UTF-16 units
 * over the whole text, Pango in UTF-8 bytes within one paragraph; unitToByte and toUnit translate
 * between the two. The caret methods need at least one line.
 */
#include "platform/text/TextLayout.h"

#include "platform/lang/Utf16.h"
#include "platform/text/TextEngine.h"
#include "platform/text/TextFormatAlign.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::text {

using lang::Utf16;

namespace {

// A double, so dividing Pango's integer units by it keeps fractions: 1536 units are 1.5 pixels.
constexpr double SCALE = PANGO_SCALE;

// Sizes the engine can shape: tiny or absurd sizes are kept within reach.
double fontPixels(double size) {
    // NaN is caught first, because clamp would let it through.
    return std::isnan(size) ? 12 : std::clamp(size, 1.0, 1000.0);
}

PangoFontDescription* describe(const TextStyle& s) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, TextEngine::familyList(s.font).c_str());
    pango_font_description_set_absolute_size(d, fontPixels(s.size) * SCALE);
    pango_font_description_set_weight(d, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// The list takes ownership of each attribute inserted, so none is freed here.
void addRunAttributes(PangoAttrList* list, const TextStyle& s, guint startByte, guint endByte) {
    auto add = [&](PangoAttribute* a) {
        a->start_index = startByte;
        a->end_index = endByte;
        pango_attr_list_insert(list, a);
    };
    PangoFontDescription* d = describe(s);
    add(pango_attr_font_desc_new(d));
    pango_font_description_free(d);
    add(pango_attr_foreground_new(guint16(((s.color >> 16) & 0xFF) * 257),
                                  guint16(((s.color >> 8) & 0xFF) * 257), guint16((s.color & 0xFF) * 257)));
    if (s.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (s.letterSpacing != 0 && std::isfinite(s.letterSpacing))
        add(pango_attr_letter_spacing_new(int(std::clamp(s.letterSpacing, -1000.0, 1000.0) * SCALE)));
    add(pango_attr_font_features_new(s.kerning ? "kern 1" : "kern 0"));
}

double alignFactor(const std::string& align) {
    if (align == TextFormatAlign::CENTER) return 0.5;
    if (align == TextFormatAlign::RIGHT || align == TextFormatAlign::END) return 1;
    return 0;
}

double sideMargins(const TextStyle& s) {
    return s.leftMargin + s.blockIndent + s.rightMargin;
}

} // namespace

// Finds the first unit at or after the byte. For "a", U+1F600, "b" the table is 0, 1, 1, 5, 6:
// byte 5 gives unit 3, and bytes past 6 give the last entry, 4.
uint32_t TextLayout::Paragraph::toUnit(int byte) const {
    auto it = std::lower_bound(unitToByte.begin(), unitToByte.end(), uint32_t(std::max(byte, 0)));
    return uint32_t(std::min<ptrdiff_t>(it - unitToByte.begin(), ptrdiff_t(unitToByte.size()) - 1));
}

void TextLayout::build(const TextModel& model, const TextStyle& emptyStyle, double wrapWidth, bool password) {
    mParagraphs.clear();
    mLines.clear();
    mTextWidth = mTextHeight = 0;
    const std::string& text = model.text();
    for (const TextModel::Paragraph& mp : model.paragraphs()) {
        Paragraph p;
        p.begin = mp.begin;
        p.end = mp.end;
        p.next = mp.next;
        // The character before an empty last paragraph (its line break) lends it its style.
        uint32_t styleAt = mp.begin < mp.end || mp.begin == 0 ? mp.begin : mp.begin - 1;
        p.style = model.styleAt(styleAt, emptyStyle);
        std::string& shown = p.shown;
        // One asterisk per UTF-16 unit makes bytes and units the same number, so the table is the
        // identity.
        if (password) {
            shown.assign(mp.end - mp.begin, '*');
            for (uint32_t u = 0; u <= mp.end - mp.begin; ++u)
                p.unitToByte.push_back(u);
        } else {
            size_t b = Utf16::byteOffset(text, mp.begin), e = Utf16::byteOffset(text, mp.end);
            shown = text.substr(b, e - b);
            for (size_t i = 0; i < shown.size();) {
                size_t at = i;
                char32_t c = Utf16::next(shown, i);
                p.unitToByte.push_back(uint32_t(at));
                // Both halves of a surrogate pair point at the byte where the character starts.
                if (c >= 0x10000) p.unitToByte.push_back(uint32_t(at));
            }
            // The extra entry gives the paragraph's end a byte as well; run ends and toUnit's
            // upper limit rely on it.
            p.unitToByte.push_back(uint32_t(shown.size()));
        }
        buildParagraph(p, model, wrapWidth);
        mParagraphs.push_back(std::move(p));
    }

    // Stack the lines of all paragraphs.
    double top = 0;
    for (size_t pi = 0; pi < mParagraphs.size(); ++pi) {
        Paragraph& p = mParagraphs[pi];
        PangoLayoutIter* it = pango_layout_get_iter(p.layout.get());
        int index = 0;
        size_t firstOfParagraph = mLines.size();
        do {
            PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
            // `placed` is measured in the paragraph's layout and carries the indent; `own` is
            // measured from the line's origin on its baseline.
            PangoRectangle placed, own;
            pango_layout_iter_get_line_extents(it, nullptr, &placed);
            pango_layout_line_get_extents(pl, nullptr, &own);
            Line line;
            line.paragraph = pi;
            line.pangoIndex = index++;
            line.begin = p.begin + p.toUnit(pl->start_index);
            line.width = placed.width / SCALE;
            // Spaces at a soft line break are not part of the line's width, so
            // they neither widen the text nor push aligned lines aside.
            if (!pango_layout_iter_at_last_line(it)) {
                // For "one two" broken after the space, `end` goes from 4 back to 3 and the width
                // is measured up to byte 3.
                int end = pl->start_index + pl->length;
                while (end > pl->start_index && (p.shown[end - 1] == ' ' || p.shown[end - 1] == '\t'))
                    --end;
                if (end < pl->start_index + pl->length) {
                    int x = 0;
                    pango_layout_line_index_to_x(pl, end, FALSE, &x);
                    line.width = std::max(0, x - own.x) / SCALE;
                }
            }
            // The baseline is 0 and y grows downwards, so own.y is negative: y -10240 and height
            // 13312 give ascent 10 and descent 3.
            line.ascent = -own.y / SCALE;
            line.descent = (own.y + own.height) / SCALE;
            line.leading = p.style.leading;
            line.offsetInParagraph = placed.x / SCALE;
            line.originShift = own.x / SCALE;
            line.top = top;
            top += line.height();
            mTextWidth = std::max(mTextWidth, line.offsetInParagraph + line.width + sideMargins(p.style));
            mLines.push_back(line);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        // Lines follow each other without gaps; the last one holds the line break.
        for (size_t i = firstOfParagraph; i < mLines.size(); ++i) {
            // Later paragraphs have no lines yet, so the last line here runs to p.next: for "ab\r"
            // from 0, its length is 3 with the break.
            uint32_t end = i + 1 < mLines.size() ? mLines[i + 1].begin : p.next;
            mLines[i].length = end - mLines[i].begin;
        }
    }
    // No line follows the last, so its leading does not count. An empty text has height 0 even if
    // it has a line for the caret.
    if (model.length() > 0 && !mLines.empty()) mTextHeight = top - mLines.back().leading;
}

void TextLayout::buildParagraph(Paragraph& p, const TextModel& model, double wrapWidth) {
    PangoLayout* layout = pango_layout_new(TextEngine::instance().context());
    p.layout.reset(layout);
    pango_layout_set_text(layout, p.shown.data(), int(p.shown.size()));
    PangoFontDescription* d = describe(p.style);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);

    PangoAttrList* attrs = pango_attr_list_new();
    uint32_t runStart = 0;
    // Runs are read by their end, so each start is the end before it. A run of 3 to 12 in a
    // paragraph of 5 to 9 is cut to 5 to 9, then looked up as units 0 to 4.
    for (const TextModel::Run& r : model.runs()) {
        uint32_t b = std::max(runStart, p.begin), e = std::min(r.end, p.end);
        runStart = r.end;
        if (b >= e) continue;
        addRunAttributes(attrs, r.style, p.unitToByte[b - p.begin], p.unitToByte[e - p.begin]);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    // Left in each case: align() does the centring and right-aligning, which can then be redone
    // without shaping the text again.
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_indent(layout, int(std::clamp(p.style.indent, -1e5, 1e5) * SCALE));
    double available = wrapWidth - sideMargins(p.style);
    // Widths beyond what Pango can count are as good as no wrapping at all.
    if (wrapWidth >= 0 && available * SCALE < double(INT_MAX)) {
        // Pango takes a width of -1 as no wrapping, so the floor of one pixel keeps negative
        // results out: width 100 with margins of 120 leaves -20.
        pango_layout_set_width(layout, int(std::max(available, 1.0) * SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_justify(layout, p.style.align == TextFormatAlign::JUSTIFY);
    } else {
        pango_layout_set_width(layout, -1);
    }
}

void TextLayout::align(double areaWidth) {
    for (Line& line : mLines) {
        const TextStyle& s = mParagraphs[line.paragraph].style;
        double free = areaWidth - sideMargins(s) - line.offsetInParagraph - line.width;
        line.x = s.leftMargin + s.blockIndent + line.offsetInParagraph +
                 alignFactor(s.align) * std::max(free, 0.0);
    }
}

PangoLayoutLine* TextLayout::pangoLine(const Line& line) const {
    return pango_layout_get_line_readonly(mParagraphs[line.paragraph].layout.get(), line.pangoIndex);
}

int TextLayout::lineAtY(double y) const {
    for (size_t i = 0; i < mLines.size(); ++i)
        if (y >= mLines[i].top && y < mLines[i].top + mLines[i].height()) return int(i);
    return -1;
}

int TextLayout::lineOfChar(uint32_t index) const {
    for (size_t i = 0; i < mLines.size(); ++i)
        if (index >= mLines[i].begin && index < mLines[i].begin + mLines[i].length) return int(i);
    return -1;
}

// Gives the character under the point, whichever half is hit, so `trailing` is ignored;
// caretIndexOnLine uses it to choose a side.
int TextLayout::charIndexAt(double x, double y) const {
    int li = lineAtY(y);
    if (li < 0) return -1;
    const Line& line = mLines[li];
    if (x < line.x || x >= line.x + line.width) return -1;
    int byte = 0, trailing = 0;
    pango_layout_line_x_to_index(pangoLine(line), int((x - line.x + line.originShift) * SCALE), &byte,
                                 &trailing);
    const Paragraph& p = mParagraphs[line.paragraph];
    return int(p.begin + p.toUnit(byte));
}

// A position at a soft break belongs to the line after it, and one past the end to the last line.
// With no lines the result is -1.
int TextLayout::lineOfCaret(uint32_t index) const {
    for (size_t i = 0; i + 1 < mLines.size(); ++i)
        if (index < mLines[i + 1].begin) return int(i);
    return int(mLines.size()) - 1;
}

double TextLayout::caretX(uint32_t index) const {
    const Line& line = mLines[lineOfCaret(index)];
    const Paragraph& p = mParagraphs[line.paragraph];
    if (index >= p.end) return line.x + line.width;
    int x = 0;
    pango_layout_line_index_to_x(pangoLine(line), int(p.unitToByte[std::max(index, p.begin) - p.begin]),
                                 FALSE, &x);
    // Pango's x counts from its own origin, line.x from the line's left edge; originShift is the
    // gap between them.
    return line.x - line.originShift + x / SCALE;
}

uint32_t TextLayout::caretIndexAt(double x, double y) const {
    int li = 0;
    while (li + 1 < int(mLines.size()) && y >= mLines[li + 1].top)
        ++li;
    return caretIndexOnLine(li, x);
}

uint32_t TextLayout::caretIndexOnLine(int li, double x) const {
    const Line& line = mLines[std::clamp(li, 0, int(mLines.size()) - 1)];
    const Paragraph& p = mParagraphs[line.paragraph];
    uint32_t end = std::min(line.begin + line.length, p.end);
    if (x <= line.x) return line.begin;
    if (x >= line.x + line.width) return end;
    int byte = 0, trailing = 0;
    pango_layout_line_x_to_index(pangoLine(line), int((x - line.x + line.originShift) * SCALE), &byte,
                                 &trailing);
    const char* base = p.shown.c_str();
    // `trailing` counts characters, not bytes, so it is stepped over as UTF-8: a hit on the right
    // half of "é" at byte 0 moves to byte 2, unit 1.
    const char* at = g_utf8_offset_to_pointer(base + byte, trailing);
    uint32_t unit = p.begin + p.toUnit(int(at - base));
    return std::clamp(unit, line.begin, end);
}

std::optional<geom::Rectangle> TextLayout::charBounds(uint32_t index) const {
    int li = lineOfChar(index);
    if (li < 0) return std::nullopt;
    const Line& line = mLines[li];
    const Paragraph& p = mParagraphs[line.paragraph];
    double h = line.ascent + line.descent;
    // A line break is not in the shown text; it gets a box of no width at the line's end.
    if (index >= p.end) return geom::Rectangle(line.x + line.width, line.top, 0, h);
    PangoLayoutLine* pl = pangoLine(line);
    int byte = int(p.unitToByte[index - p.begin]);
    int lead = 0, trail = 0;
    pango_layout_line_index_to_x(pl, byte, FALSE, &lead);
    pango_layout_line_index_to_x(pl, byte, TRUE, &trail);
    double left = std::min(lead, trail) / SCALE, right = std::max(lead, trail) / SCALE;
    return geom::Rectangle(line.x - line.originShift + left, line.top, right - left, h);
}

void TextLayout::draw(cairo_t* cr, double top, double bottom) const {
    for (const Line& line : mLines) {
        if (line.top + line.height() <= top || line.top >= bottom) continue;
        cairo_move_to(cr, line.x - line.originShift, line.top + line.ascent);
        pango_cairo_show_layout_line(cr, pangoLine(line));
    }
}

// Asks the shaped runs rather than the styles, so families Pango substituted for missing glyphs
// are listed too, once each and in order of first use.
std::vector<std::string> TextLayout::fontFamiliesUsed() const {
    std::vector<std::string> out;
    for (const Paragraph& p : mParagraphs) {
        PangoLayoutIter* it = pango_layout_get_iter(p.layout.get());
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
            // A line's end comes as a null run; continue still goes through the loop's condition,
            // which moves the iterator on.
            if (!run) continue;
            PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
            std::string family = pango_font_description_get_family(d);
            pango_font_description_free(d);
            if (std::find(out.begin(), out.end(), family) == out.end()) out.push_back(family);
        } while (pango_layout_iter_next_run(it));
        pango_layout_iter_free(it);
    }
    return out;
}

} // namespace platform::text
