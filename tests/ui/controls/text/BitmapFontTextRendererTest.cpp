#include "ui/controls/text/BitmapFontTextRenderer.h"

#include "platform/FrameChanges.h"
#include "platform/lang/Error.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/QuadBatch.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "ui/UiTestKit.h"
#include "ui/text/TextTestFont.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using ui::controls::text::BitmapFontTextRenderer;
using ui::text::BitmapFontTextFormat;
using ui_test::GlyphAt;
using ui_test::glyphsOf;

// Stands for "not set": as a text size it selects the font's own size, as a width or height it
// leaves that dimension to the text.
constexpr double RENDERER_NAN = std::numeric_limits<double>::quiet_NaN();

class BitmapFontTextRendererTest : public ::testing::Test {
  protected:
    // The format stays reachable through the member, and the renderer holds the same object, so a
    // test can still change spacing, kerning or font before validating. Another make() points the
    // member at the new format.
    std::shared_ptr<BitmapFontTextRenderer> make(const std::string& text, double size = RENDERER_NAN,
                                                 const std::string& align = "left") {
        auto renderer = std::make_shared<BitmapFontTextRenderer>();
        format = std::make_shared<BitmapFontTextFormat>(font, size, 0xFFFFFF, align);
        renderer->setTextFormat(format);
        renderer->setText(text);
        return renderer;
    }
    // The batch is null until the first validation, so validate() has to come before reading it.
    std::vector<GlyphAt> glyphs(BitmapFontTextRenderer& renderer) {
        renderer.validate();
        return glyphsOf(*renderer.characterBatch());
    }

    ui_test::UiScene scene;
    scene::text::BitmapFontPtr font = text_test::blockFont();
    std::shared_ptr<BitmapFontTextFormat> format;
};

// One text with its settings, the expected position of each glyph and the size the renderer should
// report. The rows use designated initializers, which must follow the order of these fields; a
// field left out takes its default.
struct LayoutCase {
    const char* name;
    std::string text;
    double size = RENDERER_NAN;
    std::string align = "left";
    bool wordWrap = false;
    double explicitWidth = RENDERER_NAN;
    double letterSpacing = 0;
    bool kerning = true;
    std::vector<GlyphAt> glyphs;
    double width, height;
};

TEST_F(BitmapFontTextRendererTest, LaysTextOutGlyphByGlyph) {
    // Some rows worked out: "AV" without kerning puts V at 6, and kerning pulls it back to 4.
    // Letter spacing 2 gives 5 + 2 + 5 = 12. In "ab cd e", "ab cd" would need 23 of 20, so the
    // line breaks after "ab"; "cd e" is 18 wide and starts at 20 - 18 = 2 when right-aligned. The
    // overlong word is drawn 40 wide, but the control still reports its explicit 12.
    const LayoutCase cases[] = {
        {.name = "one line", .text = "ab", .glyphs = {{0, 2}, {5, 2}}, .width = 10, .height = 10},
        {.name = "kerning", .text = "AV", .glyphs = {{0, 1}, {4, 1}}, .width = 10, .height = 10},
        {.name = "no kerning",
         .text = "AV",
         .kerning = false,
         .glyphs = {{0, 1}, {6, 1}},
         .width = 12,
         .height = 10},
        {.name = "letter spacing, not after the last",
         .text = "ab",
         .letterSpacing = 2,
         .glyphs = {{0, 2}, {7, 2}},
         .width = 12,
         .height = 10},
        {.name = "line feed",
         .text = "a\nbb",
         .glyphs = {{0, 2}, {0, 12}, {5, 12}},
         .width = 10,
         .height = 20},
        {.name = "CR LF is two breaks",
         .text = "a\r\nb",
         .glyphs = {{0, 2}, {0, 22}},
         .width = 5,
         .height = 30},
        {.name = "twice the size",
         .text = "ab",
         .size = 20,
         .glyphs = {{0, 4}, {10, 4}},
         .width = 20,
         .height = 20},
        {.name = "word wrap",
         .text = "ab cd ef",
         .wordWrap = true,
         .explicitWidth = 20,
         .glyphs = {{0, 2}, {5, 2}, {0, 12}, {5, 12}, {0, 22}, {5, 22}},
         .width = 20,
         .height = 30},
        {.name = "a word wider than the line overflows whole",
         .text = "abcdefgh",
         .wordWrap = true,
         .explicitWidth = 12,
         .glyphs = {{0, 2}, {5, 2}, {10, 2}, {15, 2}, {20, 2}, {25, 2}, {30, 2}, {35, 2}},
         .width = 12,
         .height = 10},
        {.name = "wrapped lines centred without their trailing spaces",
         .text = "ab cd ef",
         .align = "center",
         .wordWrap = true,
         .explicitWidth = 20,
         .glyphs = {{5, 2}, {10, 2}, {5, 12}, {10, 12}, {5, 22}, {10, 22}},
         .width = 20,
         .height = 30},
        {.name = "right-aligned wrapped lines",
         .text = "ab cd e",
         .align = "right",
         .wordWrap = true,
         .explicitWidth = 20,
         .glyphs = {{10, 2}, {15, 2}, {2, 12}, {7, 12}, {15, 12}},
         .width = 20,
         .height = 20},
        {.name = "centred lines within the widest",
         .text = "ab\nabcd",
         .align = "center",
         .glyphs = {{5, 2}, {10, 2}, {0, 12}, {5, 12}, {10, 12}, {15, 12}},
         .width = 20,
         .height = 20},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = make(c.text, c.size, c.align);
        // These change the format after it was handed over, which works because layout waits for
        // validate().
        format->letterSpacing = c.letterSpacing;
        format->isKerningEnabled = c.kerning;
        renderer->setWordWrap(c.wordWrap);
        renderer->setWidth(c.explicitWidth);
        EXPECT_THAT(glyphs(*renderer), ElementsAreArray(c.glyphs));
        EXPECT_EQ(renderer->width(), c.width);
        EXPECT_EQ(renderer->height(), c.height);
        // Whether the width is explicit or comes from the text itself, the batch stays at the left
        // edge; only a limit from maxWidth shifts it, as the next test shows.
        EXPECT_EQ(renderer->characterBatch()->x(), 0);
    }
}

// Aligned text with a limited maxWidth is aligned within that width, and the
// batch moves back so that the control is as wide as the text.
TEST_F(BitmapFontTextRendererTest, AlignedTextWithoutExplicitWidthStartsAtTheLeftEdge) {
    auto right = make("ab", RENDERER_NAN, "right");
    right->setMaxWidth(30);
    // The text is 10 wide, so right alignment in 30 starts it at 20; moving the batch by -20
    // brings it back to the control's left edge.
    EXPECT_THAT(glyphs(*right), ElementsAre(GlyphAt{20, 2}, GlyphAt{25, 2}));
    EXPECT_EQ(right->characterBatch()->x(), -20);
    EXPECT_EQ(right->width(), 10);

    auto centred = make("ab", RENDERER_NAN, "center");
    centred->setMaxWidth(31);
    EXPECT_THAT(glyphs(*centred), ElementsAre(GlyphAt{11, 2}, GlyphAt{16, 2})); // 10.5 rounds half up
    // The shift uses the exact (31 - 10) / 2, not the rounded glyph position, so the first glyph
    // ends up at 0.5 inside the control.
    EXPECT_EQ(centred->characterBatch()->x(), -10.5);
}

// The rows fill these fields by position, so their order matters. drawnWidth is the right edge of
// the glyphs actually drawn, which may exceed the width that was set.
struct TruncationCase {
    const char* name;
    std::string text;
    double width;
    std::optional<std::string> truncationText = "zz";
    bool wordWrap = false;
    size_t glyphCount;
    double drawnWidth;
};

TEST_F(BitmapFontTextRendererTest, TruncatesSingleLinesThatDoNotFit) {
    // The whole text is 30 wide. With 20 to fill, "zz" takes 10 and leaves room for two letters:
    // four glyphs. Without a truncation text, four letters of the original fit instead. A width of
    // 3 is too small even for "zz", which is drawn all the same, 10 wide.
    const TruncationCase cases[] = {
        {"prefix and truncation text", "abcdef", 20, "zz", false, 4, 20},
        {"within the tolerance", "abcdef", 30 - 0.0000005, "zz", false, 6, 30},
        {"nothing fits: the truncation text alone", "abcdef", 3, "zz", false, 2, 10},
        {"null truncation text appends nothing", "abcdef", 20, std::nullopt, false, 4, 20},
        {"never with word wrap", "abcdef", 20, "zz", true, 6, 30},
        {"never with a line break", "abc\ndef", 10, "zz", false, 6, 15},
    };
    for (const TruncationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = make(c.text);
        renderer->setTruncationText(c.truncationText);
        renderer->setWordWrap(c.wordWrap);
        renderer->setWidth(c.width);
        const auto placed = glyphs(*renderer);
        ASSERT_EQ(placed.size(), c.glyphCount);
        // The right edge is computed from the glyphs, as the control's own width would hide an
        // overflow. Each letter used here is 5 wide.
        double right = 0;
        for (const GlyphAt& g : placed)
            right = std::max(right, g.x + 5);
        EXPECT_EQ(right, c.drawnWidth);
    }
    // measureText still measures the whole text.
    auto renderer = make("abcdef");
    // A maxWidth alone truncates the drawing as well. The default truncation text is dots, which
    // this font lacks and which take no room, so four letters remain.
    renderer->setMaxWidth(20);
    EXPECT_EQ(renderer->measureText().x, 30);
    EXPECT_EQ(glyphs(*renderer).size(), 4u);
}

// A character outside the basic plane is one glyph lookup, and a cut never
// falls inside it.
TEST_F(BitmapFontTextRendererTest, TracesEachMissingCharacterAndGivesItNoRoom) {
    // Has to exist before the validation below, because the messages are sent during layout.
    text_test::TraceCapture trace;
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    auto renderer = make("a\xE2\x82\xAC"
                         "b\xF0\x9F\x98\x80");
    EXPECT_THAT(glyphs(*renderer), ElementsAre(GlyphAt{0, 2}, GlyphAt{5, 2}));
    EXPECT_EQ(renderer->width(), 10);
    EXPECT_THAT(trace.lines, ElementsAre("Missing character \xE2\x82\xAC in font Block.",
                                         "Missing character \xF0\x9F\x98\x80 in font Block."));

    // Empty text gives an empty batch and zero size, and reports no missing character.
    trace.lines.clear();
    auto empty = make("");
    EXPECT_TRUE(glyphs(*empty).empty());
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->height(), 0);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(BitmapFontTextRendererTest, MeasuresWithoutDrawing) {
    auto renderer = make("a\nbb");
    platform::geom::Point result(1, 1);
    // The caller's point is filled in and returned, so its old values (1, 1) must be gone.
    EXPECT_EQ(&renderer->measureText(result), &result);
    EXPECT_EQ(ui_test::xy(result), ui_test::xy({10, 20}));
    // Still null, as measuring alone must not build the batch.
    EXPECT_EQ(renderer->characterBatch(), nullptr);

    renderer->setText("ab cd ef");
    renderer->setWordWrap(true);
    renderer->setMaxWidth(20);
    // Three wrapped lines of 10 give the height; the width is that of the widest line, 10, not the
    // limit of 20.
    EXPECT_EQ(ui_test::xy(renderer->measureText()), ui_test::xy({10, 30}));

    // Both explicit sizes: returned as they are, even for no text.
    renderer->setText(std::nullopt);
    renderer->setSize(40, 7);
    EXPECT_EQ(ui_test::xy(renderer->measureText()), ui_test::xy({40, 7}));
    // With both sizes unset again, the null text measures as nothing.
    renderer->setSize(RENDERER_NAN, RENDERER_NAN);
    EXPECT_EQ(ui_test::xy(renderer->measureText()), ui_test::xy({0, 0}));
}

TEST_F(BitmapFontTextRendererTest, BaselineFollowsTheEnabledFormatAndItsSize) {
    auto renderer = std::make_shared<BitmapFontTextRenderer>();
    // Without a format there is no font to take a baseline from, so the result is 0.
    EXPECT_EQ(renderer->baseline(), 0);
    renderer = make("ab", 20);
    EXPECT_EQ(renderer->baseline(), 16);
    auto disabled = std::make_shared<BitmapFontTextFormat>(font, 10, 0xFF0000, "right");
    renderer->setDisabledTextFormat(disabled);
    renderer->setIsEnabled(false);
    renderer->validate();
    // The disabled format has size 10 and would give 8; the result stays at 16 because the normal
    // format decides even while disabled.
    EXPECT_EQ(renderer->baseline(), 16);
    // Without a baseline in the font, the line height takes its place, scaled to the text size: 10
    // x 2 = 20.
    font->setBaseline(RENDERER_NAN);
    EXPECT_EQ(renderer->baseline(), 20); // the line height instead
}

TEST_F(BitmapFontTextRendererTest, DrawsTheDisabledFormatWhileDisabled) {
    auto renderer = make("ab", 20);
    renderer->setDisabledTextFormat(
        std::make_shared<BitmapFontTextFormat>(font, RENDERER_NAN, 0xFF0000, "right"));
    renderer->setWidth(30);
    EXPECT_THAT(glyphs(*renderer), ElementsAre(GlyphAt{0, 4}, GlyphAt{10, 4}));
    EXPECT_EQ(renderer->characterBatch()->getQuadColor(0), 0xFFFFFFu);

    renderer->setIsEnabled(false);
    // The disabled format brings its own size, colour and alignment: at the font's own size the
    // text is 10 wide and starts at 30 - 10 = 20.
    EXPECT_THAT(glyphs(*renderer), ElementsAre(GlyphAt{20, 2}, GlyphAt{25, 2}));
    EXPECT_EQ(renderer->characterBatch()->getQuadColor(0), 0xFF0000u);
}

TEST_F(BitmapFontTextRendererTest, FallsBackToTheMiniFontInBlack) {
    auto renderer = std::make_shared<BitmapFontTextRenderer>();
    renderer->setText("AB");
    // With no format set, validation itself chooses one, so textFormat() is read only after it.
    renderer->validate();
    ASSERT_NE(renderer->textFormat(), nullptr);
    EXPECT_EQ(renderer->textFormat()->fontName(), std::optional<std::string>("mini"));
    EXPECT_NE(scene::text::TextField::getBitmapFont("mini"), nullptr);
    ASSERT_EQ(renderer->characterBatch()->numQuads(), 2);
    EXPECT_EQ(renderer->characterBatch()->getQuadColor(0), 0x000000u);
    EXPECT_GT(renderer->baseline(), 0);
}

// A format whose font was cleared raises the null object error and leaves the
// renderer able to draw once the font is back.
TEST_F(BitmapFontTextRendererTest, AClearedFontFailsTheLayoutOnly) {
    auto renderer = make("ab cd", RENDERER_NAN, "center");
    renderer->setWordWrap(true);
    // The renderer shares this format, so clearing the font here makes both the layout and the
    // measuring fail.
    format->font = nullptr;
    EXPECT_THROW(renderer->validate(), platform::lang::TypeError);
    EXPECT_THROW(renderer->measureText(), platform::lang::TypeError);
    format->font = font;
    // The new text calls for a fresh layout. Exactly two glyphs must come out, with nothing left
    // over from the failed attempt.
    renderer->setText("ab");
    EXPECT_THAT(glyphs(*renderer), ElementsAre(GlyphAt{0, 2}, GlyphAt{5, 2}));
}

TEST_F(BitmapFontTextRendererTest, FormatNeedsAFontOrARegisteredName) {
    // A name that isn't registered and a value that is no font at all fail in the same way.
    EXPECT_THROW(BitmapFontTextFormat(platform::lang::Value("nobody")), platform::lang::ArgumentError);
    EXPECT_THROW(BitmapFontTextFormat(platform::lang::Value(3)), platform::lang::ArgumentError);
    scene::text::TextField::registerBitmapFont(font, "BlockForTest");
    BitmapFontTextFormat named(platform::lang::Value("BlockForTest"));
    EXPECT_EQ(named.font, font);
    // The format reports the font's own name, not the one it was registered under.
    EXPECT_EQ(named.fontName(), std::optional<std::string>("Block"));
    // The registry is static and would keep the entry after this test.
    scene::text::TextField::unregisterBitmapFont("BlockForTest", false);
}

// The glyphs land on whole stage pixels however the renderer is placed.
TEST_F(BitmapFontTextRendererTest, SnapsTheBatchToWholePixelsAtRender) {
    auto renderer = make("ab");
    renderer->setX(10.4);
    renderer->setY(3.75);
    scene.stage().addChild(renderer);
    renderer->validate();
    scene::core::RenderSupport support;
    // Snapping happens in render(), not in validate(). The batch moves inside the renderer: 10.4 -
    // 0.4 = 10 and 3.75 + 0.25 = 4, while the renderer keeps its own position.
    renderer->render(support, 1.0);
    EXPECT_NEAR(renderer->characterBatch()->x(), -0.4, 1e-9);
    EXPECT_NEAR(renderer->characterBatch()->y(), 0.25, 1e-9);

    renderer->setSnapToPixels(false);
    // Rendering without snapping must put the batch back at 0, not keep the last offset.
    renderer->render(support, 1.0);
    EXPECT_EQ(renderer->characterBatch()->x(), 0);
    EXPECT_EQ(renderer->characterBatch()->y(), 0);
}

TEST_F(BitmapFontTextRendererTest, IsTheDefaultTextRenderer) {
    auto made = ui::core::UIControl::defaultTextRendererFactory->call();
    EXPECT_NE(made.asNative<BitmapFontTextRenderer>(), nullptr);
}

} // namespace

TEST_F(BitmapFontTextRendererTest, ANewTextOnTheStageSaysWhereItChangesTheScreen) {
    auto renderer = make("12.5 V");
    renderer->setX(40);
    renderer->setY(30);
    scene.stage().addChild(renderer);
    renderer->validate();
    // Drops the areas recorded while the renderer was added and first drawn, so that only the text
    // change below is seen.
    scene.stage().damage().clear(scene.stage());

    const uint64_t whole = platform::FrameChanges::wholeRevision();
    renderer->setText("12.75 V");
    renderer->validate();
    // The change must be recorded as areas on the stage, without moving this global counter.
    EXPECT_EQ(platform::FrameChanges::wholeRevision(), whole);
    ASSERT_TRUE(scene.stage().damage().collect(scene.stage()));
    // Stops the test here if there are no areas, since the next line reads the first one.
    ASSERT_FALSE(scene.stage().damage().areas().empty());
    // The change may be split into several areas, so their union is compared. It has to reach from
    // the renderer's top left corner to the right edge of the new text; larger is allowed.
    platform::geom::Rectangle area = scene.stage().damage().areas()[0];
    for (const auto& part : scene.stage().damage().areas())
        area = area.unionWith(part);
    EXPECT_LE(area.x, 40);
    EXPECT_LE(area.y, 30);
    EXPECT_GE(area.right(), 40 + renderer->width());
}
