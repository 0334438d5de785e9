// Bitmap fonts: reading the font XML, and the layout of text in a box (wrapping,
// shrinking, kerning, alignment, line breaks, characters the font lacks), on the
// "Block" test font.
#include "scene/text/BitmapFont.h"
#include "platform/lang/Error.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/text/BitmapChar.h"
#include "scene/text/TextTestKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

using scene::text::BitmapFont;
using testing::ElementsAre;
using text_test::TraceCapture;

namespace {

// A laid-out glyph as "<char>@x,y" (scale apart).
struct Placed {
    char glyph;
    double x, y;
    bool operator==(const Placed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.glyph << "@" << p.x << "," << p.y;
}

class BitmapFontLayout : public ::testing::Test {
  protected:
    std::vector<Placed> layout(double width, double height, const std::string& text,
                               std::string_view hAlign = "left", std::string_view vAlign = "top",
                               bool autoScale = false, bool kerning = true,
                               double fontSize = BitmapFont::NATIVE_SIZE) {
        std::vector<Placed> result;
        lastScale = 0;
        for (auto* location :
             font->arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning)) {
            result.push_back({char(location->bitmapChar->charID()), location->x, location->y});
            lastScale = location->scale;
        }
        return result;
    }
    std::string glyphs(const std::vector<Placed>& placed) {
        std::string text;
        for (const auto& p : placed)
            text += p.glyph;
        return text;
    }

    scene_test::RecordingDriver driver;
    scene::text::BitmapFontPtr font = text_test::blockFont();
    double lastScale = 0;
};

} // namespace

TEST_F(BitmapFontLayout, ReadsTheFontDescription) {
    EXPECT_EQ(font->name(), "Block");
    EXPECT_EQ(font->size(), 10);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->baseline(), 8);
    EXPECT_EQ(font->smoothing(), "bilinear");
    EXPECT_EQ(font->numChars(), 29u);
    auto* a = font->getChar('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->height(), 6);
    EXPECT_EQ(a->yOffset(), 2);
    EXPECT_EQ(a->xAdvance(), 5);
    EXPECT_EQ(font->getChar('V')->getKerning('A'), -2);
    EXPECT_EQ(font->getChar('V')->getKerning('a'), 0);
    EXPECT_EQ(font->getChar('A')->getKerning('V'), 0);
    EXPECT_EQ(font->getChar('~'), nullptr);

    // A double-resolution texture: the same XML gives half the points.
    auto twice = text_test::blockFont(2);
    EXPECT_EQ(twice->size(), 5);
    EXPECT_EQ(twice->lineHeight(), 5);
    EXPECT_EQ(twice->getChar('a')->width(), 2);
    EXPECT_EQ(twice->getChar('V')->getKerning('A'), -1);
}

TEST_F(BitmapFontLayout, AnInvalidNativeSizeIsReportedAndReplaced) {
    const struct {
        const char* size;
        double expected;
    } cases[] = {{"0", 16}, {"-12", 12}};
    for (const auto& c : cases) {
        TraceCapture trace;
        EXPECT_EQ(text_test::blockFont(1, c.size)->size(), c.expected) << c.size;
        EXPECT_THAT(trace.lines, ElementsAre("[SceneDriver] Warning: invalid font size in 'Block' font."));
    }
}

TEST_F(BitmapFontLayout, AFontWithXmlButNoTextureCannotBeMade) {
    EXPECT_THROW(BitmapFont(nullptr, platform::lang::XML::parse(text_test::blockFontXml())),
                 platform::lang::ArgumentError);
}

TEST_F(BitmapFontLayout, FontSizesScaleTheNativeLayout) {
    EXPECT_THAT(layout(100, 100, "ab", "left", "top", false, true, -1),
                ElementsAre(Placed{'a', 0, 2}, Placed{'b', 5, 2}));
    EXPECT_EQ(lastScale, 1);
    EXPECT_THAT(layout(100, 100, "ab", "left", "top", false, true, 10),
                ElementsAre(Placed{'a', 0, 2}, Placed{'b', 5, 2}));
    EXPECT_THAT(layout(100, 100, "ab", "left", "top", false, true, -2),
                ElementsAre(Placed{'a', 0, 4}, Placed{'b', 10, 4}));
    EXPECT_EQ(lastScale, 2);
}

TEST_F(BitmapFontLayout, KerningMovesThePairsSecondGlyph) {
    EXPECT_THAT(layout(100, 100, "AV"), ElementsAre(Placed{'A', 0, 1}, Placed{'V', 4, 1}));
    EXPECT_THAT(layout(100, 100, "AV", "left", "top", false, false),
                ElementsAre(Placed{'A', 0, 1}, Placed{'V', 6, 1}));
}

TEST_F(BitmapFontLayout, SpacesTakeRoomButMakeNoGlyphs) {
    EXPECT_THAT(layout(100, 100, "a  b"), ElementsAre(Placed{'a', 0, 2}, Placed{'b', 11, 2}));
    EXPECT_TRUE(layout(100, 100, "   ").empty());
    EXPECT_TRUE(layout(100, 100, "").empty());
}

TEST_F(BitmapFontLayout, WrapsAtTheLastSpaceAndDropsIt) {
    // The box holds "abc d" exactly: "def" moves down whole.
    EXPECT_THAT(layout(22, 20, "abc def"),
                ElementsAre(Placed{'a', 0, 2}, Placed{'b', 5, 2}, Placed{'c', 10, 2}, Placed{'d', 0, 12},
                            Placed{'e', 5, 12}, Placed{'f', 10, 12}));
    // Not tall enough for the second line: the first stays.
    EXPECT_EQ(glyphs(layout(22, 19, "abc def")), "abc");
}

TEST_F(BitmapFontLayout, BreaksAWordThatDoesNotFitWithoutAutoScale) {
    auto placed = layout(22, 100, "abcdefghij");
    EXPECT_EQ(glyphs(placed), "abcdefghij");
    EXPECT_EQ(placed[4], (Placed{'e', 0, 12}));
    EXPECT_EQ(placed[8], (Placed{'i', 0, 22}));
    // A glyph wider than the box on an empty line ends the layout there.
    EXPECT_EQ(glyphs(layout(4.5, 100, "aA")), "a");
}

TEST_F(BitmapFontLayout, AutoScaleShrinksUntilTheWordFits) {
    // 49 points of glyphs in 30: size 6 is the first that fits (30 / 0.6 = 50).
    auto placed = layout(30, 100, "abcdefghij", "left", "top", true);
    EXPECT_EQ(glyphs(placed), "abcdefghij");
    EXPECT_DOUBLE_EQ(lastScale, 0.6);
    EXPECT_DOUBLE_EQ(placed[1].x, 3);
    // Never fits: at size 3 only the lines finished before the word are shown.
    placed = layout(5, 100, "ab abcdefghijklmnopqrstuvwxyz", "left", "top", true);
    EXPECT_EQ(glyphs(placed), "ab");
    EXPECT_DOUBLE_EQ(lastScale, 0.3);
}

TEST_F(BitmapFontLayout, AutoScaleGivesUpOnSizesItCannotLower) {
    for (double size : {1e300, std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(layout(100, 100, "ab", "left", "top", true, true, size).empty()) << size;
}

TEST_F(BitmapFontLayout, LineBreaks) {
    const struct {
        const char* text;
        double secondY;
    } cases[] = {{"a\nb", 12}, {"a\rb", 12}, {"a\r\nb", 22}, {"a\n\nb", 22}};
    for (const auto& c : cases) {
        auto placed = layout(100, 100, c.text);
        ASSERT_EQ(glyphs(placed), "ab") << c.text;
        EXPECT_EQ(placed[1], (Placed{'b', 0, c.secondY})) << c.text;
    }
    // A final line feed adds no line: bottom alignment puts "a" on the last line.
    EXPECT_THAT(layout(100, 30, "a\n", "left", "bottom"), ElementsAre(Placed{'a', 0, 22}));
}

TEST_F(BitmapFontLayout, AlignmentOffsetsAreWholeNativeUnits) {
    // One line of "a": 5 points wide, 10 high.
    EXPECT_THAT(layout(12, 15, "a", "center", "center"), ElementsAre(Placed{'a', 3, 4}));
    EXPECT_THAT(layout(12, 15, "a", "right", "bottom"), ElementsAre(Placed{'a', 7, 7}));
    // Unknown names lay out as left and top.
    EXPECT_THAT(layout(12, 15, "a", "middle", "somewhere"), ElementsAre(Placed{'a', 0, 2}));
    // Offsets are cut in native units, then scaled with the rest.
    EXPECT_THAT(layout(24, 30, "a", "center", "center", false, true, -2), ElementsAre(Placed{'a', 6, 8}));
}

TEST_F(BitmapFontLayout, MissingCharactersAreTracedAndTakeNoRoom) {
    TraceCapture trace;
    // The glyph after the missing one is kerned against the one before it.
    EXPECT_THAT(layout(100, 100, "A~V"), ElementsAre(Placed{'A', 0, 1}, Placed{'V', 4, 1}));
    EXPECT_THAT(trace.lines, ElementsAre("[SceneDriver] Missing character: 126"));
    // Characters beyond the basic plane are traced per UTF-16 unit.
    trace.lines.clear();
    EXPECT_EQ(glyphs(layout(100, 100, "a\xF0\x9F\x98\x80")), "a");
    EXPECT_THAT(trace.lines, ElementsAre("[SceneDriver] Missing character: 55357",
                                         "[SceneDriver] Missing character: 56832"));
}

TEST_F(BitmapFontLayout, WrappingAWordWithAMissingCharacterKeepsEveryGlyph) {
    TraceCapture trace;
    // "f" sticks out of the 27-point box; the word "d~ef" moves down, and the
    // missing "~" must not make the break take "c" with it.
    EXPECT_THAT(layout(27, 30, "abc d~ef"),
                ElementsAre(Placed{'a', 0, 2}, Placed{'b', 5, 2}, Placed{'c', 10, 2}, Placed{'d', 0, 12},
                            Placed{'e', 5, 12}, Placed{'f', 10, 12}));
}

TEST_F(BitmapFontLayout, AMissingLastCharacterKeepsTheLastLine) {
    TraceCapture trace;
    EXPECT_EQ(glyphs(layout(100, 100, "ab~")), "ab");
    EXPECT_EQ(glyphs(layout(100, 100, "ab~", "left", "top", true)), "ab");
}

TEST_F(BitmapFontLayout, LayoutRecordsAreReusedByTheNextLayout) {
    const auto& first = font->arrangeChars(100, 100, "a b", -1, "left", "top", false, true);
    ASSERT_EQ(first.size(), 2u);
    const auto* record = first[0];
    EXPECT_EQ(font->poolSize(), 3u); // the space's record too
    const auto& second = font->arrangeChars(100, 100, "xyz", -1, "left", "top", false, true);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(font->poolSize(), 3u);
    EXPECT_TRUE(record == second[0] || record == second[1] || record == second[2]);
}

TEST_F(BitmapFontLayout, FillQuadBatchAppendsAtMost8192Glyphs) {
    std::string text;
    for (int i = 0; i < 8192; ++i)
        text += (i % 100 == 99) ? "a\n" : "a ";
    scene::display::QuadBatch batch;
    font->fillQuadBatch(batch, INT_MAX, INT_MAX, text, -1, 0xFF0000, "left", "top", false);
    EXPECT_EQ(batch.numQuads(), 8192);
    EXPECT_EQ(batch.getQuadColor(0), 0xFF0000u);

    batch.reset();
    text += "b";
    try {
        font->fillQuadBatch(batch, INT_MAX, INT_MAX, text, -1, 0xFFFFFF, "left", "top", false);
        FAIL() << "no error";
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Bitmap Font text is limited to 8192 characters.");
    }
    EXPECT_EQ(batch.numQuads(), 0);
}

TEST_F(BitmapFontLayout, CreateSpriteMakesOneTintedImagePerGlyph) {
    auto sprite = font->createSprite(100, 100, "a b", -2, 0x00FF00, "left", "top");
    ASSERT_EQ(sprite->numChildren(), 2);
    auto* image = dynamic_cast<scene::display::Image*>(sprite->getChildAt(1).get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->x(), 16);
    EXPECT_EQ(image->y(), 4);
    EXPECT_EQ(image->scaleX(), 2);
    EXPECT_EQ(image->color(), 0x00FF00u);
    EXPECT_EQ(image->smoothing(), "bilinear");
}
