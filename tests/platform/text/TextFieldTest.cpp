/*
 * Tests text layout, formatting, HTML text and drawing of a text field without a stage. A helper
 * builds a field in a known font and size, and the tests then compare its measures with each other
 * or with the pixels it leaves in a bitmap. Few absolute glyph sizes are assumed: expectations are
 * mostly relations, such as box equals text plus gutter, or bold is wider than plain. Character
 * positions are UTF-16 indices, line indices start at 0, and vertical scroll positions start at 1.
 */
#include "platform/text/TextField.h"
#include "platform/PlatformClasses.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/text/TextEngine.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using platform::text::TextEngine;
using platform::text::TextField;
using platform::text::TextFormat;
namespace lang = platform::lang;

namespace {

constexpr const char* PARAGRAPH = "The quick brown fox jumps over the lazy dog while the laboratory lamp "
                                  "glows and the ammeter needle swings.";

// The default format has to be set before the text, because text takes the default format at the
// moment it is set.
std::shared_ptr<TextField> field(std::string_view text, double size = 12, std::string font = "Verdana") {
    auto tf = TextField::make();
    tf->setDefaultTextFormat(TextFormat(font, size, 0x000000));
    tf->setText(text);
    return tf;
}

// The field drawn on transparent pixels of its own size.
std::shared_ptr<BitmapData> rendered(const TextField& tf) {
    // Rounding the size up keeps a fractional last row or column inside the bitmap.
    auto bmp = BitmapData::make(int(std::ceil(tf.width())), int(std::ceil(tf.height())), true, 0);
    bmp->draw(tf);
    return bmp;
}

// Masks out everything but alpha and looks for values other than 0, so the result encloses each
// pixel that was touched at all, faint antialiased edges included.
Rectangle inkBounds(const BitmapData& bmp) {
    return bmp.getColorBoundsRect(0xFF000000, 0, false);
}

} // namespace

TEST(TextField, AutoSizedBoxIsTheTextPlusTheGutter) {
    auto tf = field("Hello, laboratory");
    tf->setX(100);
    tf->setAutoSize("left");
    EXPECT_GT(tf->textWidth(), 50);
    EXPECT_GT(tf->textHeight(), 10);
    // The gutter is two pixels on each side, hence 4 in both directions.
    EXPECT_DOUBLE_EQ(tf->width(), tf->textWidth() + 4);
    EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4);
    EXPECT_DOUBLE_EQ(tf->x(), 100);

    // Centre and right auto-size keep that point of the box where it was.
    for (auto [mode, keeps] : {std::pair{"center", 0.5}, {"right", 1.0}}) {
        auto g = field("Hi");
        g->setX(10);
        g->setWidth(200);
        // The fixed point is the middle, 10 + 100 = 110, for center and the right edge, 10 + 200 =
        // 210, for right. The box shrinks around it, so x has to change.
        double before = g->x() + keeps * g->width();
        g->setAutoSize(mode);
        EXPECT_DOUBLE_EQ(g->x() + keeps * g->width(), before) << mode;
        EXPECT_LT(g->width(), 200);
    }

    // Bigger text, bigger box; an empty field keeps one line's height.
    auto big = field("Hello, laboratory", 24);
    big->setAutoSize("left");
    // The font size doubles but the gutter stays at 4 pixels, so the box grows by a little less
    // than a factor of two.
    EXPECT_GT(big->width(), tf->width() * 1.7);
    auto empty = field("");
    empty->setAutoSize("left");
    // With no text the width is the gutter alone. The box height still makes room for a line
    // although textHeight reports 0.
    EXPECT_DOUBLE_EQ(empty->width(), 4);
    EXPECT_GT(empty->height(), 12);
    EXPECT_EQ(empty->textHeight(), 0);
    EXPECT_EQ(empty->numLines(), 1);
    EXPECT_THROW(empty->setAutoSize("both"), lang::ArgumentError);
}

TEST(TextField, WrappedParagraphStaysInsideTheBox) {
    auto tf = field(PARAGRAPH);
    tf->setWidth(150);
    tf->setWordWrap(true);
    tf->setAutoSize("left");
    ASSERT_GT(tf->numLines(), 3);
    // 146 is the box of 150 less the gutter. The lower bound of 100 shows that lines are filled
    // and not broken too early.
    EXPECT_LE(tf->textWidth(), 146);
    EXPECT_GT(tf->textWidth(), 100);
    EXPECT_DOUBLE_EQ(tf->width(), 150) << "a wrapping field keeps its width";

    double widest = 0, heights = 0;
    int next = 0;
    // Walks the lines and rebuilds the totals: each line has to start where the one before it
    // ended, with no character lost or counted twice, and the field's text size must be the widest
    // line by the sum of the heights.
    for (int i = 0; i < tf->numLines(); ++i) {
        auto m = tf->getLineMetrics(i);
        widest = std::max(widest, m->width);
        heights += m->height;
        EXPECT_EQ(tf->getLineOffset(i), next) << "lines follow each other";
        next += tf->getLineLength(i);
    }
    EXPECT_EQ(next, int(tf->length()));
    EXPECT_DOUBLE_EQ(tf->textWidth(), widest);
    EXPECT_DOUBLE_EQ(tf->textHeight(), heights);
    EXPECT_DOUBLE_EQ(tf->height(), heights + 4);

    // The space at a soft break does not count.
    auto words = field("Ammeter Voltmeter");
    words->setWordWrap(true);
    // The box has room for the first word and part of the second, so the second word must move
    // down whole instead of being split.
    words->setWidth(field("Ammeter Voltm")->textWidth() + 4);
    ASSERT_EQ(words->numLines(), 2);
    EXPECT_EQ(words->getLineText(0), "Ammeter ");
    // The line's text keeps the trailing space, yet its width equals that of the word alone.
    // Otherwise centred or right-aligned lines would sit off by a space.
    EXPECT_DOUBLE_EQ(words->getLineMetrics(0)->width, field("Ammeter")->textWidth());

    // Narrower box, more lines; unwrapped, one line.
    int lines = tf->numLines();
    tf->setWidth(100);
    EXPECT_GT(tf->numLines(), lines);
    tf->setWordWrap(false);
    EXPECT_EQ(tf->numLines(), 1);
}

TEST(TextField, LineMetricsAndLeading) {
    auto tf = field("Ag\nAg");
    auto m = tf->getLineMetrics(0);
    EXPECT_DOUBLE_EQ(m->x, 2);
    EXPECT_GT(m->ascent, m->descent);
    EXPECT_GT(m->descent, 0);
    EXPECT_DOUBLE_EQ(m->height, m->ascent + m->descent + m->leading);
    EXPECT_EQ(m->leading, 0);
    double plain = tf->textHeight();
    EXPECT_DOUBLE_EQ(plain, 2 * m->height);

    // Members left unset in a format do not change the text, so leading is the one thing that
    // differs from the first measurement. Both lines grow by 5, but the last 5 are left out of the
    // total: 2 * (h + 5) - 5 = 2h + 5.
    TextFormat spaced;
    spaced.leading = 5;
    tf->setTextFormat(spaced);
    EXPECT_EQ(tf->getLineMetrics(0)->leading, 5);
    // The last line's leading is not part of the text's height.
    EXPECT_DOUBLE_EQ(tf->textHeight(), plain + 5);
    EXPECT_DOUBLE_EQ(tf->getLineMetrics(1)->height, m->height + 5);

    // Missing lines.
    for (int line : {-1, 2}) {
        EXPECT_THROW(tf->getLineMetrics(line), lang::RangeError) << line;
        EXPECT_THROW(tf->getLineOffset(line), lang::RangeError) << line;
        // EXPECT_THROW cannot look inside the exception, so the error number needs a catch of its
        // own. FAIL reports a call that returns normally.
        try {
            tf->getLineLength(line);
            FAIL();
        } catch (const lang::RangeError& e) {
            EXPECT_EQ(e.errorID(), 2006);
        }
    }
}

TEST(TextField, LineBreaksOfEveryKind) {
    // A line's length includes the break that ends it: "ab\ncd" gives 3 and 2, so offset plus
    // length is the next line's offset.
    struct Case {
        const char* text;
        std::vector<int> offsets, lengths;
    } cases[] = {
        {"ab\ncd", {0, 3}, {3, 2}},
        {"ab\rcd", {0, 3}, {3, 2}},
        {"ab\r\ncd", {0, 4}, {4, 2}},       // one break of two characters
        {"ab\n\ncd", {0, 3, 4}, {3, 1, 2}}, // an empty line between
        {"ab\n", {0, 3}, {3, 0}},           // a break at the end starts an empty last line
        {"", {0}, {0}},
    };
    for (const Case& c : cases) {
        auto tf = field(c.text);
        ASSERT_EQ(tf->numLines(), int(c.offsets.size())) << c.text;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(tf->getLineOffset(int(i)), c.offsets[i]) << c.text << " line " << i;
            EXPECT_EQ(tf->getLineLength(int(i)), c.lengths[i]) << c.text << " line " << i;
        }
    }
    // Positions count UTF-16 units: one character outside the basic plane is two.
    auto wide = field("\xF0\x9D\x84\x9E"
                      "a\nb");
    // Two units for the first character, then a, the break and b make 5, and b starts at 4. The
    // literal is written in two parts because a is a hex digit and would otherwise be read as part
    // of the last escape.
    EXPECT_EQ(wide->length(), 5u);
    EXPECT_EQ(wide->getLineOffset(1), 4);
}

TEST(TextField, FontNamesResolveToTheBundledFonts) {
    // Different case, an empty name and a generic name all have to end at the same default family.
    for (const char* name : {"Verdana", "verdana", "", "_sans"}) {
        auto families = field("Hello", 12, name)->layout().fontFamiliesUsed();
        ASSERT_EQ(families.size(), 1u) << name;
        EXPECT_EQ(families[0], TextEngine::DEFAULT_FAMILY) << name;
    }
    // The font is chosen per run of characters, not per field: the Latin letters stay in the
    // default family while the Chinese ones use another.
    auto mixed = field("Volts 电压", 12, "Verdana")->layout().fontFamiliesUsed();
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), TextEngine::CHINESE_FAMILY), mixed.end());
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), TextEngine::DEFAULT_FAMILY), mixed.end());
}

TEST(TextField, ChineseTextDrawsPixels) {
    auto tf = field("数据读取出错!", 20);
    tf->setAutoSize("left");
    EXPECT_GT(tf->textWidth(), 100);
    auto bmp = rendered(*tf);
    Rectangle ink = inkBounds(*bmp);
    EXPECT_GT(ink.width, 100);
    EXPECT_GT(ink.height, 12);
    EXPECT_GE(ink.x, 2) << "text starts inside the gutter";
}

TEST(TextField, AlignmentMovesTheText) {
    // Starting below zero lets the first alignment pass; after that each one must put its ink
    // further right than the one before.
    double lastLeft = -1;
    for (const char* align : {"left", "center", "right"}) {
        auto tf = field("Ohm");
        tf->setWidth(200);
        tf->setHeight(30);
        TextFormat fmt;
        fmt.align = align;
        tf->setTextFormat(fmt);
        Rectangle ink = inkBounds(*rendered(*tf));
        EXPECT_GT(ink.x, lastLeft) << align;
        // The layout's x and the drawn ink may differ by a glyph's own side space and by
        // antialiasing, so they are compared within 2 pixels.
        EXPECT_NEAR(ink.x, tf->getLineMetrics(0)->x, 2) << align;
        lastLeft = ink.x;
        if (std::string(align) == "right") {
            EXPECT_NEAR(ink.right(), 198, 2);
        }
    }
}

TEST(TextField, RasterisesAtAMatrixAndClip) {
    auto tf = field("Wire", 16);
    tf->setAutoSize("left");
    // A background fills the whole box, so the painted bounds show where the box is and not where
    // the letters happen to have ink.
    tf->setBackground(true);
    tf->setBackgroundColor(0x336699);
    auto bmp = BitmapData::make(100, 60, true, 0);
    Matrix at(1, 0, 0, 1, 10, 20);
    // The clip is in bitmap coordinates and is not moved by the matrix: painting starts at x = 10
    // and ends at 30, not at 40.
    Rectangle clip(0, 0, 30, 60);
    bmp->draw(*tf, &at, nullptr, {}, &clip);
    Rectangle painted = inkBounds(*bmp);
    EXPECT_EQ(painted.x, 10);
    EXPECT_EQ(painted.y, 20);
    EXPECT_EQ(painted.right(), 30) << "clipped";
    EXPECT_NEAR(painted.bottom(), 20 + tf->height(), 1);
    // One pixel inside the corner is still within the gutter, where no glyph can cover the
    // background colour.
    EXPECT_EQ(bmp->getPixel32(11, 21), 0xFF336699u);
}

TEST(TextField, CharacterPositions) {
    auto tf = field("Amp\nVolt");
    // Amp takes 0 to 2, the break 3 and Volt 4 to 7. The middle of each character's box has to
    // lead back to the same index, which checks the two lookups against each other.
    for (int i : {0, 2, 4, 7}) {
        auto box = tf->getCharBoundaries(i);
        ASSERT_TRUE(box) << i;
        EXPECT_GT(box->width, 0);
        EXPECT_EQ(tf->getCharIndexAtPoint(box->x + box->width / 2, box->y + box->height / 2), i);
        EXPECT_EQ(tf->getLineIndexOfChar(i), i < 4 ? 0 : 1);
    }
    // The text has 8 units, so 8 is the first index past the end. Both bad indices give an empty
    // result, not an exception.
    EXPECT_FALSE(tf->getCharBoundaries(8));
    EXPECT_FALSE(tf->getCharBoundaries(-1));
    EXPECT_EQ(tf->getCharIndexAtPoint(95, 5), -1) << "right of the text";
    EXPECT_EQ(tf->getCharIndexAtPoint(5, 90), -1) << "below the text";
    EXPECT_EQ(tf->getLineText(1), "Volt");
}

TEST(TextField, FormatsByRange) {
    auto tf = field("Resistor");
    TextFormat bold;
    bold.bold = true;
    bold.color = 0xFF0000;
    // The end of a range is exclusive: characters 0 to 2 become bold and red, and character 3 is
    // the first one left plain.
    tf->setTextFormat(bold, 0, 3);
    EXPECT_EQ(tf->getTextFormat(0, 3)->bold, true);
    EXPECT_EQ(tf->getTextFormat(3)->bold, false);
    auto mixed = tf->getTextFormat();
    EXPECT_FALSE(mixed->bold) << "mixed members are unset";
    EXPECT_FALSE(mixed->color);
    EXPECT_EQ(mixed->font, "Verdana");
    EXPECT_EQ(mixed->size, 12);

    // A paragraph member reaches the whole paragraph it touches.
    auto two = field("one\ntwo");
    TextFormat centred;
    centred.align = "center";
    // Position 5 is the w of "two", yet the alignment shows on 4 to 7, the full second line, and
    // not on the first.
    two->setTextFormat(centred, 5);
    EXPECT_EQ(two->getTextFormat(4, 7)->align, "center");
    EXPECT_EQ(two->getTextFormat(0, 3)->align, "left");

    // Setting the text again gives it the default format.
    tf->setText("Capacitor");
    EXPECT_EQ(tf->getTextFormat()->bold, false);

    // The text now has nine characters. The pairs are a negative start, an end past the text, a
    // start equal to the length, and an end before its start.
    for (auto [b, e] : {std::pair{-2, -1}, {0, 99}, {9, -1}, {5, 2}})
        EXPECT_THROW(tf->setTextFormat(bold, b, e), lang::RangeError) << b << "," << e;
}

TEST(TextField, HtmlTextBasics) {
    auto tf = field("");
    // The size "+4" is relative to the default of 12 and gives 16. Both the paragraph end and the
    // br become line breaks in the plain text, and the entities become single characters.
    tf->setHtmlText("<p align='center'><b>Ohm</b> &amp; <font color=\"#ff0000\" size=\"+4\">Volt</font></p>"
                    "<p>line<br/>break &lt;ok&gt;</p>");
    EXPECT_EQ(tf->text(), "Ohm & Volt\nline\nbreak <ok>");
    EXPECT_EQ(tf->getTextFormat(0, 3)->bold, true);
    EXPECT_EQ(tf->getTextFormat(0)->align, "center");
    EXPECT_EQ(tf->getTextFormat(6)->color, 0xFF0000u);
    EXPECT_EQ(tf->getTextFormat(6)->size, 16);
    // Index 10 is the break between the paragraphs, so 11 is the first letter of the second one,
    // which must not inherit the centring.
    EXPECT_EQ(tf->getTextFormat(11)->align, "left");

    // What is written reads back the same.
    auto copy = field("");
    copy->setHtmlText(tf->htmlText());
    EXPECT_EQ(copy->text(), tf->text());
    EXPECT_EQ(copy->htmlText(), tf->htmlText());

    // Broken markup is text, not a failure.
    tf->setHtmlText("a <b unclosed");
    EXPECT_EQ(tf->text(), "a <b unclosed");
}

TEST(TextField, MembersByName) {
    // The class must be registered before it can be looked up by name.
    platform::registerPlatformClasses();
    auto made = lang::getDefinitionByName("platform.text::TextField").factory()();
    auto tf = std::dynamic_pointer_cast<TextField>(made);
    ASSERT_TRUE(tf);
    tf->setProperty("text", "Volt");
    tf->setProperty("autoSize", "left");
    EXPECT_GT(tf->getProperty("textWidth").toNumber(), 0);
    EXPECT_EQ(tf->getProperty("numLines").toInt32(), 1);
    EXPECT_EQ(tf->classInfo().name(), "platform.text::TextField");
    // Arguments travel as an array of values, even a single one.
    const lang::Value line[] = {0};
    auto metrics = tf->callMethod("getLineMetrics", line).asNative<platform::text::TextLineMetrics>();
    ASSERT_TRUE(metrics);
    EXPECT_GT(metrics->getProperty("ascent").toNumber(), 0);
    const lang::Value missing[] = {3};
    EXPECT_THROW(tf->callMethod("getLineOffset", missing), lang::RangeError);

    auto fmt = TextFormat::make();
    // A member that was not set reads as null by name, which keeps it apart from false.
    EXPECT_TRUE(fmt->getProperty("bold").isNull());
    fmt->setProperty("size", 20);
    EXPECT_THROW(fmt->setProperty("align", "middle"), lang::ArgumentError);
}

TEST(TextField, StylesChangeMeasures) {
    // The text is full of pairs such as AV and WA that kerning pulls together, so turning kerning
    // on has to make it measurably narrower.
    double plain = field("AVAVAV WAVE")->textWidth();
    struct Case {
        const char* what;
        TextFormat format;
        bool wider;
    } cases[] = {
        {"bold", TextFormat({}, {}, {}, true), true},
        {"bigger", TextFormat({}, 16.0), true},
        {"letter spacing",
         [] {
             TextFormat f;
             f.letterSpacing = 2;
             return f;
         }(),
         true},
        {"kerning",
         [] {
             TextFormat f;
             f.kerning = true;
             return f;
         }(),
         false},
        {"monospaced font, narrower capitals", TextFormat(std::string("_typewriter")), false},
    };
    // Each row changes one style on a fresh field, so the difference from the plain width comes
    // from that style alone.
    for (const Case& c : cases) {
        auto tf = field("AVAVAV WAVE");
        tf->setTextFormat(c.format);
        if (c.wider)
            EXPECT_GT(tf->textWidth(), plain) << c.what;
        else
            EXPECT_LT(tf->textWidth(), plain) << c.what;
    }
}

TEST(TextField, BoxesBeyondAnyPictureAreSafe) {
    // A field told to be as wide as an int can count lays out on one line and
    // draws only what a bitmap can show.
    auto tf = field(PARAGRAPH);
    tf->setWordWrap(true);
    tf->setWidth(2147483647);
    tf->setHeight(2147483647);
    EXPECT_EQ(tf->numLines(), 1);
    auto bmp = BitmapData::make(64, 32, true, 0);
    bmp->draw(*tf);
    EXPECT_GT(inkBounds(*bmp).width, 50);

    // A box narrower than its gutter still lays out, one piece a line.
    auto narrow = field("Ohm");
    narrow->setWordWrap(true);
    narrow->setWidth(0);
    EXPECT_GE(narrow->numLines(), 2);
}

TEST(TextField, ScrollingShowsLaterLines) {
    auto tf = field("one\ntwo\nthree\nfour\nfive");
    double line = tf->getLineMetrics(0)->height;
    tf->setHeight(2 * line + 4);
    EXPECT_EQ(tf->maxScrollV(), 4);
    EXPECT_EQ(tf->bottomScrollV(), 2);
    // Values out of range are clamped, not refused: 99 becomes 4 and -3 becomes 1.
    tf->setScrollV(99);
    EXPECT_EQ(tf->scrollV(), 4);
    EXPECT_EQ(tf->bottomScrollV(), 5);
    EXPECT_EQ(tf->getCharIndexAtPoint(4, 4), tf->getLineOffset(3)) << "the top row shows line 4";
    tf->setScrollV(-3);
    EXPECT_EQ(tf->scrollV(), 1);

    auto wide = field(PARAGRAPH);
    wide->setWidth(100);
    // A box of 100 shows 96 pixels of text between its gutters; the rest of the width is what can
    // be scrolled.
    EXPECT_NEAR(wide->maxScrollH(), wide->textWidth() - 96, 1);
    wide->setScrollH(1e9);
    EXPECT_EQ(wide->scrollH(), wide->maxScrollH());
}

TEST(TextField, FiltersAreKeptAsCopiesWithTheirBounds) {
    auto tf = field("Glow");
    tf->setWidth(50);
    tf->setHeight(20);
    auto blur = std::make_shared<platform::filters::BlurFilter>(4, 4, 1);
    tf->setFilters({blur, std::make_shared<platform::filters::DropShadowFilter>(4, 0, 0, 1, 0, 0)});
    // Changing the caller's filter after it was set must not reach the field.
    blur->setBlurX(100);
    auto kept = tf->filters();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->getProperty("blurX").toNumber(), 4) << "a copy was kept";
    // The blur of 4 adds 2 pixels on every side, making the 50 by 20 box 54 by 24 from -2, -2. The
    // shadow then shifts this by 4 to the right, and the union is 58 wide.
    EXPECT_TRUE(tf->filterBounds().equals(Rectangle(-2, -2, 58, 24)));
    EXPECT_EQ(tf->getProperty("filters").asArray()->length(), 2u);
    EXPECT_THROW(tf->setFilters({nullptr}), lang::ArgumentError);
}

TEST(TextField, FiltersAreDrawnOnTheRasterisedText) {
    using namespace platform::filters;
    auto tf = field("Ohm", 20);
    tf->setAutoSize("left");
    // Drawn 20 pixels in, with room for the effects around it.
    auto draw = [&](std::vector<BitmapFilterPtr> filters) {
        tf->setFilters(filters);
        // The 40 extra pixels are the 20 of offset on each side, so an effect that grows to the
        // left or upwards is not cut off by the bitmap.
        auto bmp = BitmapData::make(int(tf->width()) + 40, int(tf->height()) + 40, true, 0);
        Matrix at(1, 0, 0, 1, 20, 20);
        bmp->draw(*tf, &at);
        return bmp;
    };
    // Scans every pixel, since bounds alone cannot tell whether an opaque pixel is left.
    auto maxAlpha = [](const BitmapData& bmp) {
        uint32_t most = 0;
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                most = std::max(most, bmp.getPixel32(x, y) >> 24);
        return most;
    };
    auto plain = draw({});
    // The unfiltered drawing is the reference that the effects below are measured against.
    const Rectangle ink = inkBounds(*plain);
    ASSERT_GT(ink.width, 20);

    // A hard blue shadow alone, four pixels to the right: the text's shape, moved.
    auto shadow =
        draw({std::make_shared<DropShadowFilter>(4, 0, 0x0000FF, 1, 0, 0, 1, 1, false, false, true)});
    const Rectangle shadowInk = inkBounds(*shadow);
    EXPECT_NEAR(shadowInk.x, ink.x + 4, 1);
    EXPECT_NEAR(shadowInk.width, ink.width, 1);
    // Looks for pixels that are exactly opaque black. A width of 0 means none were found, so the
    // original text was hidden and the shadow alone was drawn.
    EXPECT_EQ(shadow->getColorBoundsRect(0xFFFFFFFF, 0xFF000000, true).width, 0) << "no black text left";

    // A red glow: a halo round the text, the text itself still black.
    auto glow = draw({std::make_shared<GlowFilter>(0xFF0000, 1, 6, 6, 2)});
    const Rectangle glowInk = inkBounds(*glow);
    EXPECT_LE(glowInk.x, ink.x - 2);
    EXPECT_GE(glowInk.right(), ink.right() + 2);
    // Goes down the leftmost ink column to its first inked row. Bounds promise that there is one,
    // and the halo is then sampled two pixels beside a real piece of a letter instead of beside
    // empty space.
    int edgeRow = int(ink.y);
    while (edgeRow < int(ink.bottom()) && plain->getPixel32(int(ink.x), edgeRow) >> 24 == 0)
        ++edgeRow;
    const uint32_t halo = glow->getPixel32(int(ink.x) - 2, edgeRow);
    EXPECT_GT(halo >> 24, 0u);
    EXPECT_GT(halo >> 16 & 0xFF, 200u);
    // The low 16 bits are green and blue. Both at zero means that none of the black text has mixed
    // into the halo.
    EXPECT_EQ(halo & 0xFFFF, 0u);
    // The opaque black pixels span the same width as before, so the glow lies behind the text and
    // does not tint it.
    EXPECT_EQ(glow->getColorBoundsRect(0xFFFFFFFF, 0xFF000000, true).width,
              plain->getColorBoundsRect(0xFFFFFFFF, 0xFF000000, true).width);

    // A blur spreads the ink and no pixel stays opaque.
    auto blurred = draw({std::make_shared<BlurFilter>(8, 8, 1)});
    const Rectangle blurInk = inkBounds(*blurred);
    EXPECT_LE(blurInk.x, ink.x - 3);
    EXPECT_GE(blurInk.bottom(), ink.bottom() + 3);
    EXPECT_EQ(maxAlpha(*plain), 255u);
    EXPECT_LT(maxAlpha(*blurred), 255u);
}

TEST(TextField, PasswordFieldsShowStars) {
    // Four characters, two of them wide Chinese ones, must measure like four stars: one star for
    // each character, whatever its own width.
    auto secret = field("秘密pw");
    secret->setDisplayAsPassword(true);
    auto stars = field("****");
    EXPECT_DOUBLE_EQ(secret->textWidth(), stars->textWidth());
    EXPECT_EQ(secret->text(), "秘密pw") << "the text itself is kept";
}

// Writes a sample of rendered text for a person to look at, beside the test
// program in the build directory.
TEST(TextField, SampleRendering) {
    auto bmp = BitmapData::make(360, 150, true, 0xFFFFFFFF);
    auto english = field("Voltage 1.5 V, current 0.25 A", 18);
    english->setAutoSize("left");
    Matrix at(1, 0, 0, 1, 10, 10);
    bmp->draw(*english, &at);

    auto chinese = field("数据读取出错! 电压表 电流表", 22);
    chinese->setAutoSize("left");
    TextFormat red;
    red.color = 0xCC0000;
    red.bold = true;
    chinese->setTextFormat(red, 0, 7);
    // The same matrix is used again with a new vertical offset, so the three pieces share the left
    // edge at 10 and start at 10, 50 and 95.
    at.ty = 50;
    bmp->draw(*chinese, &at);

    auto boxed = field(PARAGRAPH, 11);
    boxed->setWordWrap(true);
    boxed->setWidth(340);
    boxed->setAutoSize("left");
    boxed->setBorder(true);
    boxed->setBorderColor(0x888888);
    TextFormat centred;
    centred.align = "center";
    centred.underline = true;
    boxed->setTextFormat(centred);
    at.ty = 95;
    bmp->draw(*boxed, &at);

    // This link to the running program exists on Linux; elsewhere read_symlink throws and the test
    // fails.
    auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "text-sample.png";
    EXPECT_TRUE(platform::display::ImageCodec::writePng(*bmp, path.string()));
    // The search finds pixels that are not white. From 50 down to the bitmap's edge is just 100
    // rows, so a height above 100 needs ink from the first text as well as from the lower ones.
    EXPECT_GT(bmp->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false).height, 100) << "all three drawn";
}
