// Text fields: the font registry, the choice between composed and rendered
// text, lazy rebuilding, auto-size, borders, bounds and hit tests, and what a
// field does when its bitmap font goes away.
#include "platform/text/TextField.h"
#include "platform/display3D/TextureBase.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/lang/Error.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/text/TextTestKit.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using platform::geom::Point;
using platform::geom::Rectangle;
using scene::text::TextField;
using testing::ElementsAre;
using text_test::TraceCapture;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with a new driver and no fonts
// registered by another test. A field picks its drawing mode when its font name is set, so a test
// that wants composed text registers "Block" before it calls field().
class TextFields : public ::testing::Test {
  protected:
    std::shared_ptr<TextField> field(int width, int height, std::string_view text,
                                     std::string_view font = "Block", double size = -1,
                                     uint32_t color = 0xFFFFFF) {
        return std::make_shared<TextField>(width, height, text, font, size, color);
    }

    scene_test::RecordingDriver driver;
};

} // namespace

TEST_F(TextFields, RegistryIgnoresCaseAndBelongsToTheDriversContext) {
    auto font = text_test::blockFont();
    // Without a name of its own the call files the font under the name in its description, and
    // returns the name used.
    EXPECT_EQ(TextField::registerBitmapFont(font), "Block");
    EXPECT_EQ(TextField::getBitmapFont("block"), font);
    // One font may be registered under several names; both entries share one texture, which
    // matters when one of them is removed.
    EXPECT_EQ(TextField::registerBitmapFont(font, "Other"), "Other");
    EXPECT_EQ(TextField::getBitmapFont("OTHER"), font);

    {
        // Another driver on another Stage3D has a registry of its own.
        platform::display3d::ManualStage3DHost host;
        auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        // Making this driver also makes it the current one, so the static registry calls below
        // reach its fonts and not the fixture's.
        auto second = scene_test::driverOn(host, stage3D, 100, 100);
        EXPECT_EQ(TextField::getBitmapFont("block"), nullptr);
        TextField::registerBitmapFont(text_test::blockFont(), "second");
    }
    // The lookups follow the current driver, so the fixture's own has to be made current again
    // first.
    driver.driver->makeCurrent();
    EXPECT_EQ(TextField::getBitmapFont("block"), font);
    EXPECT_EQ(TextField::getBitmapFont("second"), nullptr);

    // False leaves the texture alone, as "block" still uses the same font.
    TextField::unregisterBitmapFont("OTHER", false);
    EXPECT_EQ(TextField::getBitmapFont("other"), nullptr);
    EXPECT_FALSE(font->texture()->base()->disposed());
    // By default the texture is disposed along with the entry, even though the test still holds
    // the font.
    TextField::unregisterBitmapFont("BLOCK");
    EXPECT_EQ(TextField::getBitmapFont("block"), nullptr);
    EXPECT_TRUE(font->texture()->base()->disposed());
    // Removing an unknown name does nothing and is no error.
    TextField::unregisterBitmapFont("never registered");
}

TEST_F(TextFields, TheFontNameChoosesTheDrawingMode) {
    auto text = field(100, 20, "Hello", "Verdana");
    EXPECT_TRUE(text->isRenderedText());
    // Registering does not switch an existing field until its name is set again.
    TextField::registerBitmapFont(text_test::blockFont(), "VERDANA");
    EXPECT_TRUE(text->isRenderedText());
    // Goes through another name first, so that setting "Verdana" is a real change and the font is
    // looked up again.
    text->setFontName("other");
    text->setFontName("Verdana");
    EXPECT_FALSE(text->isRenderedText());

    // "mini" registers the built-in font on first use.
    EXPECT_EQ(TextField::getBitmapFont("mini"), nullptr);
    auto mini = field(100, 20, "Hello", "mini");
    EXPECT_FALSE(mini->isRenderedText());
    ASSERT_NE(TextField::getBitmapFont("mini"), nullptr);
    EXPECT_EQ(TextField::getBitmapFont("mini")->name(), "mini");
}

TEST_F(TextFields, SwitchingModesReplacesTheTextChild) {
    TextField::registerBitmapFont(text_test::blockFont());
    // "Verdana" is not registered here, so the field starts as rendered text, with an image as its
    // child.
    auto text = field(100, 20, "abc", "Verdana", 12, 0);
    text->redraw();
    ASSERT_NE(text->image(), nullptr);
    EXPECT_EQ(text->numChildren(), 1);
    text->setFontName("Block");
    // The children are rebuilt by the redraw. One child before and one after shows that the image
    // is taken out when the quad batch comes in.
    text->redraw();
    EXPECT_EQ(text->image(), nullptr);
    ASSERT_NE(text->quadBatch(), nullptr);
    EXPECT_EQ(text->numChildren(), 1);
    // One quad for each of the three letters.
    EXPECT_EQ(text->quadBatch()->numQuads(), 3);
}

TEST_F(TextFields, OnlyChangedValuesMarkTheFieldDirty) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto text = field(100, 20, "abc");
    EXPECT_TRUE(text->requiresRedraw());
    text->redraw();
    EXPECT_FALSE(text->requiresRedraw());
    // These three repeat what the field already holds: its text, the white it was made with and
    // the default centring.
    text->setText("abc");
    text->setColor(0xFFFFFF);
    text->setHAlign("center");
    EXPECT_FALSE(text->requiresRedraw());
    text->setText("");
    EXPECT_TRUE(text->requiresRedraw());
    EXPECT_EQ(text->text(), "");
    // Clears the mark left by the empty text, so that the check below is about kerning alone.
    text->redraw();
    text->setKerning(false);
    EXPECT_TRUE(text->requiresRedraw());
}

TEST_F(TextFields, InvalidAlignmentsAreRefused) {
    auto text = field(100, 20, "abc", "Verdana");
    try {
        text->setHAlign("middle");
        // Reached only if nothing was thrown; it fails the test and leaves it at once.
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid horizontal align: middle");
    }
    try {
        // "left" is a good value for the horizontal setter, so each setter needs a list of its
        // own.
        text->setVAlign("left");
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid vertical align: left");
    }
    // A refused value leaves the old one in place.
    EXPECT_EQ(text->hAlign(), "center");
    EXPECT_EQ(text->vAlign(), "center");
}

TEST_F(TextFields, NativeFiltersAreForRenderedTextOnly) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto composed = field(100, 20, "abc");
    try {
        // The refusal comes from the setter itself, not from a later redraw.
        composed->setNativeFilters({std::make_shared<platform::filters::DropShadowFilter>()});
        FAIL();
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "The TextField.nativeFilters property cannot be used on Bitmap fonts.");
    }
    auto rendered = field(100, 20, "abc", "Verdana");
    std::vector<platform::filters::BitmapFilterPtr> filters{
        std::make_shared<platform::filters::DropShadowFilter>()};
    rendered->setNativeFilters(filters);
    // The field keeps its own list, so emptying the caller's afterwards must not take its filter
    // away.
    filters.clear();
    EXPECT_EQ(rendered->nativeFilters().size(), 1u);
}

TEST_F(TextFields, ComposedTextWithHorizontalAutoSizeTakesTheGlyphsWidth) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto text = field(10, 40, "ab a", "Block", -1);
    text->setHAlign("right");
    text->setAutoSize("horizontal");
    // Laid out left-aligned in an unbounded width: the last "a" ends at 13 + 4.
    EXPECT_EQ(text->width(), 17);
    // The margins are equal: 17 above + 6 of glyphs + 17 below = 40. The bounds start at x 0
    // despite the "right" alignment, because the box is exactly as wide as the text.
    EXPECT_TRUE(text_test::sameRect(text->textBounds(), Rectangle(0, 17, 17, 6))); // vertically centred in 40
    text->setAutoSize("bothDirections");
    // Now the height follows the text as well and drops from 40 to 8, a little more than the 6
    // points of the glyphs.
    EXPECT_EQ(text->height(), 8);
}

TEST_F(TextFields, BoundsAreTheBoxAndHitTestsUseIt) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto text = field(100, 30, "a");
    text->setX(10);
    auto sprite = std::make_shared<scene::display::Sprite>();
    sprite->addChild(text);
    // Bounds cover the whole 100 x 30 box, moved by the field's x of 10, however small the single
    // letter in it is.
    EXPECT_TRUE(text_test::sameRect(text->getBounds(sprite.get()), Rectangle(10, 0, 100, 30)));
    EXPECT_EQ(text->hitTest(Point(90, 20)), text.get());
    // Points are in the field's own space; taken in the sprite's, 100 would be 90 inside the box
    // and hit. The right edge itself no longer belongs to the box.
    EXPECT_EQ(text->hitTest(Point(100, 20)), nullptr);
    text->setVisible(false);
    // With true as second argument an invisible field is passed over; without it the field is
    // still found.
    EXPECT_EQ(text->hitTest(Point(50, 10), true), nullptr);
    EXPECT_EQ(text->hitTest(Point(50, 10)), text.get());
    // Width and height change the box, not the scale.
    text->setWidth(40);
    EXPECT_EQ(text->scaleX(), 1);
    EXPECT_EQ(text->width(), 40);
}

TEST_F(TextFields, BorderFollowsTheBoxAndTheTextColour) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto text = field(50, 20, "a", "Block", -1, 0x112233);
    text->setBorder(true);
    EXPECT_TRUE(text->border());
    text->redraw();
    // Set before the first drawing, the border is child 0 and lies under the text.
    auto* border = dynamic_cast<scene::display::Sprite*>(text->getChildAt(0).get());
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->numChildren(), 4);
    auto line = [&](int i) { return dynamic_cast<scene::display::Quad*>(border->getChildAt(i).get()); };
    // The lines are one point thick and lie inside the box: the right one starts at 50 - 1 = 49,
    // the bottom one at 20 - 1 = 19.
    EXPECT_TRUE(text_test::sameRect(line(1)->getBounds(text.get()), Rectangle(49, 0, 1, 20)));
    EXPECT_TRUE(text_test::sameRect(line(2)->getBounds(text.get()), Rectangle(0, 19, 50, 1)));
    EXPECT_EQ(line(0)->color(), 0x112233u);
    text->setColor(0x00FF00);
    text->redraw();
    // The same quads are kept and recoloured, so the pointers taken before the redraw still serve.
    EXPECT_EQ(line(3)->color(), 0x00FF00u);
    // Switched on after the first drawing, the border lies above the text.
    text->setBorder(false);
    // The field has let go of the border sprite here, so the raw pointer and the lambda above must
    // not be used after this.
    EXPECT_FALSE(text->border());
    EXPECT_EQ(text->numChildren(), 1);
    text->setBorder(true);
    // The cast gives null for anything but a sprite, so this holds only if child 1 is the border.
    EXPECT_EQ(text->getChildAt(1).get(), dynamic_cast<scene::display::Sprite*>(text->getChildAt(1).get()));
}

TEST_F(TextFields, AComposedFieldWithoutItsFontTracesOnceAndDrawsNothingUntilItIsBack) {
    TextField::registerBitmapFont(text_test::blockFont());
    auto text = field(100, 20, "abc");
    text->redraw();
    EXPECT_EQ(text->quadBatch()->numQuads(), 3);

    TraceCapture trace;
    // Only the registry entry goes; the field is not told and finds out when it next draws.
    TextField::unregisterBitmapFont("block", false);
    // Marks the field dirty, so that the next render has to look for the font.
    text->setText("abcd");
    scene::core::RenderSupport support;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_NO_THROW(text->render(support, 1.0));
    EXPECT_THAT(trace.lines, ElementsAre("[SceneDriver] Bitmap font not registered: Block"));
    // The three quads of "abc" are cleared too, so no outdated text stays on screen.
    EXPECT_EQ(text->quadBatch()->numQuads(), 0);
    // Staying dirty is what makes each later frame try again, and so lets the text return without
    // a call from outside.
    EXPECT_TRUE(text->requiresRedraw());

    TextField::registerBitmapFont(text_test::blockFont());
    text->render(support, 1.0);
    // Four quads, for "abcd": the text set while the font was away was kept.
    EXPECT_EQ(text->quadBatch()->numQuads(), 4);
    EXPECT_FALSE(text->requiresRedraw());
    EXPECT_EQ(trace.lines.size(), 1u);
}

// Rendered text: the runtime's text engine draws into the texture.

TEST_F(TextFields, RenderedTextWithAutoSizeMeasuresTheTextWithTheGutter) {
    driver.driver->stage()->setStageWidth(200); // a 400-pixel view port: 2 pixels a point
    ASSERT_EQ(scene::core::SceneDriver::contentScaleFactor(), 2);
    auto text = field(10, 10, "Auto sized", "Verdana", 12, 0);
    text->setAutoSize("bothDirections");
    text->redraw();

    // The same text measured by the engine at the texture's scale.
    platform::text::TextField native;
    // Size 12 at 2 pixels a point is 24 for the engine.
    native.setDefaultTextFormat(platform::text::TextFormat("Verdana", 24));
    native.setText("Auto sized");
    ASSERT_GT(native.textWidth(), 50);
    // The gutter is 2 pixels on each side, 4 in all; the width gets one pixel more. Both are
    // rounded up, as a texture has whole pixels.
    const double pixelsWide = std::ceil(native.textWidth() + 5),
                 pixelsHigh = std::ceil(native.textHeight() + 4);

    const auto& texture = text->image()->texture();
    EXPECT_EQ(texture->nativeWidth(), pixelsWide);
    EXPECT_EQ(texture->nativeHeight(), pixelsHigh);
    // The hit area is in points, hence half the texture's pixels.
    EXPECT_EQ(text->hitArea().width, pixelsWide / 2);
    EXPECT_EQ(text->hitArea().height, pixelsHigh / 2);
    // The 2-pixel gutter is 1 point at this scale, so the text starts at (1, 1). The bounds use
    // the measured size before rounding.
    EXPECT_TRUE(text_test::sameRect(text->textBounds(),
                                    Rectangle(1, 1, native.textWidth() / 2, native.textHeight() / 2)));
}

TEST_F(TextFields, RenderedTextInAnEmptyBoxIsOnePixelWide) {
    auto text = field(0, 20, "abc", "Verdana");
    text->redraw();
    // A texture cannot be 0 pixels wide, so the width is raised to 1, and the field then reports 1
    // instead of the 0 it was given.
    EXPECT_EQ(text->image()->texture()->nativeWidth(), 1);
    EXPECT_EQ(text->width(), 1);
}

TEST_F(TextFields, AWrappedParagraphStaysInsideItsBox) {
    const std::string paragraph =
        "The quick brown fox jumps over the lazy dog, and then it jumps back again.";
    auto text = field(120, 200, paragraph, "Verdana", 12, 0);
    text->setHAlign("left");
    text->setVAlign("top");
    // No redraw is needed before this: reading the bounds brings a dirty field up to date first.
    const Rectangle bounds = text->textBounds();

    platform::text::TextField native;
    native.setDefaultTextFormat(platform::text::TextFormat("Verdana", 12));
    native.setWordWrap(true);
    native.setWidth(120);
    native.setText(paragraph);
    // Makes sure that the paragraph really wraps; on one line the checks below would prove little.
    ASSERT_GE(native.numLines(), 3);
    // Inside the gutters, and as wide as the widest line.
    EXPECT_LE(bounds.width, 116);
    // Rebuilds the expected size from the engine's own lines: the widest one gives the width, the
    // heights added up give the height.
    double widest = 0, total = 0;
    for (int i = 0; i < native.numLines(); ++i) {
        auto metrics = native.getLineMetrics(i);
        widest = std::max(widest, metrics->width);
        total += metrics->height;
        EXPECT_GT(metrics->ascent, 0);
        EXPECT_NEAR(metrics->height, metrics->ascent + metrics->descent + metrics->leading, 1e-9);
    }
    EXPECT_EQ(bounds.width, widest);
    // A point of slack, as the summed line heights need not match the measured height exactly.
    EXPECT_NEAR(bounds.height, total, 1.0);
    EXPECT_EQ(bounds.x, 2);
    EXPECT_EQ(bounds.y, 2);
}

// A filter that reaches past the left or top edge would be cut off by the texture, so the text is
// moved in by that much.
TEST_F(TextFields, NativeFiltersShiftTheTextOnlyWhenTheyReachOutside) {
    const struct {
        double angle;
        bool shifted;
    } cases[] = {{45, false}, {225, true}};
    for (const auto& c : cases) {
        auto text = field(200, 40, "Shadow", "Verdana", 12, 0);
        text->setHAlign("left");
        text->setVAlign("top");
        // Distance 4 at the given angle, black and opaque, blurred by 4 both ways. At 45 degrees
        // the shadow falls to the right and down, at 225 to the left and up.
        text->setNativeFilters(
            {std::make_shared<platform::filters::DropShadowFilter>(4, c.angle, 0, 1, 4, 4)});
        const Rectangle bounds = text->textBounds();
        if (c.shifted) {
            // cos 225 x 4 - 2.66 = -5.49 on both axes.
            EXPECT_NEAR(bounds.x, 2 + 5.4884, 1e-3) << c.angle;
            EXPECT_NEAR(bounds.y, 2 + 5.4884, 1e-3) << c.angle;
        } else {
            // The same sum for 45 degrees is 2.83 - 2.66 = 0.17, which is above 0: nothing passes
            // the left or top edge, and only the gutter of 2 remains.
            EXPECT_EQ(bounds.x, 2) << c.angle;
            EXPECT_EQ(bounds.y, 2) << c.angle;
        }
    }
}

TEST_F(TextFields, AutoScaleShrinksRenderedTextIntoTheBox) {
    const std::string words = "Shrinking text to fit";
    auto text = field(60, 20, words, "Verdana", 20, 0);
    text->setAutoScale(true);
    const Rectangle bounds = text->textBounds();
    // The box less a gutter of 2 on each side: 60 - 4 = 56 wide and 20 - 4 = 16 high.
    EXPECT_LE(bounds.width, 56);
    EXPECT_LE(bounds.height, 16);
    // Text shrunk away to nothing would pass the two checks above.
    EXPECT_GT(bounds.width, 0);
}

TEST_F(TextFields, RenderedTextComesBackAfterALostContext) {
    auto text = field(100, 30, "Restored", "Verdana", 14, 0);
    text->redraw();
    auto* root = text->image()->texture()->root();
    ASSERT_NE(root, nullptr);
    // The texture's pixels are lost with the context; this callback is what fills it again.
    ASSERT_TRUE(static_cast<bool>(root->onRestore()));
    driver.loseAndRestoreContext();
    // Asked through the image again, not through a base kept from before the loss, so it is the
    // one the field draws with now.
    EXPECT_FALSE(text->image()->texture()->base()->disposed());
}
