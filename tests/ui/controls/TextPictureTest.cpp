#include "ui/controls/Label.h"

#include "platform/lang/Function.h"
#include "platform/text/TextFormat.h"
#include "scene/GlScene.h"
#include "scene/display/Stage.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/text/TextTestFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::lang::Value;
using scene_test::blue;
using scene_test::green;
using scene_test::red;
using ui::controls::Label;
using ui::controls::text::BitmapFontTextRenderer;
using ui::controls::text::TextFieldTextRenderer;
using ui::text::BitmapFontTextFormat;

constexpr double PICTURE_NAN = std::numeric_limits<double>::quiet_NaN();

// Whether any pixel of the rectangle differs from the background.
bool hasInk(const platform::display::BitmapData& shot, int x0, int y0, int w, int h, uint32_t background) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if ((shot.getPixel32(x, y) & 0xFFFFFF) != background) return true;
    return false;
}

// Bitmap-font labels (block glyphs of the test font) beside native captions in
// English and Chinese, drawn by a real GL context.
TEST(TextPicture, LabelsAndNativeCaptions) {
    scene_test::GlScene scene(400, 260);
    auto font = text_test::blockFont();
    auto addLabel = [&](double x, double y, const std::string& text, const std::string& align, uint32_t color,
                        double width = PICTURE_NAN) {
        auto label = std::make_shared<Label>();
        label->setTextRendererFactory(platform::lang::Function::make(
            0, [](auto) { return Value(std::make_shared<BitmapFontTextRenderer>()); }));
        label->textRendererProperties()->setProperty(
            "textFormat", Value(std::make_shared<BitmapFontTextFormat>(font, 20.0, color, align)));
        label->setText(text);
        label->setX(x);
        label->setY(y);
        if (!std::isnan(width)) label->setWidth(width);
        scene.stage->addChild(label);
        label->validate();
        return label;
    };
    addLabel(10.3, 10.6, "abc def", "left", 0xFFFFFF);
    addLabel(10, 40, "ab cd ef gh", "center", 0x40FF40, 70)->setWordWrap(true);
    addLabel(10, 110, "abc", "right", 0xFF6060, 120);
    addLabel(10, 140, "abcdefghijkl", "left", 0x60A0FF, 100); // truncated: the dots are not in the font
    auto disabled = addLabel(10, 170, "abc", "left", 0xFFFFFF);
    disabled->textRendererProperties()->setProperty(
        "disabledTextFormat", Value(std::make_shared<BitmapFontTextFormat>(font, 20.0, 0x808080, "left")));
    disabled->setIsEnabled(false);
    for (int i = 0; i < scene.stage->numChildren(); ++i)
        static_cast<Label&>(*scene.stage->getChildAt(i)).validate();

    auto addCaption = [&](double x, double y, const std::string& text, int limit = 2048) {
        auto caption = std::make_shared<TextFieldTextRenderer>();
        caption->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 14.0, 0xFFFFFF));
        caption->setText(text);
        caption->setMaxTextureDimensions(limit);
        caption->setX(x);
        caption->setY(y);
        scene.stage->addChild(caption);
        caption->validate();
        return caption;
    };
    addCaption(170, 10, "Ohm's law: V = I R");
    addCaption(170, 40, "欧姆定律：电压等于电流乘以电阻");
    auto boxed = addCaption(170, 70, "Resistance 4.7 kΩ");
    boxed->setBackground(true);
    boxed->setBackgroundColor(0x203060);
    boxed->setBorder(true);
    boxed->setBorderColor(0xFFD040);
    boxed->setUseGutter(true); // the field's own margin, so the border shows
    boxed->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 14.0, 0xFFD040));
    boxed->validate();
    auto tiled =
        addCaption(10, 210, "A long caption cut into tiles of 32 pixels: no seams between them.", 32);
    tiled->validate();
    EXPECT_EQ(tiled->textSnapshot(), nullptr); // taken on the next frame
    // The frame's "enterFrame" reaches listeners through the driver's stage.
    scene.driver->stage()->advanceTime(1.0 / 60);
    ASSERT_GE(tiled->textSnapshots().size(), 10u);

    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-text-captions.png");

    // The first label sits at (10.3, 10.6): its glyphs snap to whole pixels.
    EXPECT_EQ(shot.getPixel32(10, 15) & 0xFFFFFF, 0xFFFFFFu); // 'a' is 8 x 12 from (10, 15)
    EXPECT_EQ(shot.getPixel32(17, 26) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.getPixel32(9, 15) & 0xFFFFFF, 0x101010u);
    EXPECT_EQ(shot.getPixel32(18, 15) & 0xFFFFFF, 0x101010u);
    // Centred and wrapped in 70: "ab cd" (46 wide) starts 12 in, "ef gh" below.
    EXPECT_GT(green(shot.getPixel32(22, 46)), 200);
    EXPECT_LT(green(shot.getPixel32(21, 46)), 40);
    EXPECT_GT(green(shot.getPixel32(22, 66)), 200);
    // Right-aligned: the last glyph ends at the right edge (130).
    EXPECT_GT(red(shot.getPixel32(127, 118)), 200);
    EXPECT_LT(red(shot.getPixel32(128, 118)), 40);
    EXPECT_LT(red(shot.getPixel32(12, 118)), 40);
    // Disabled: grey.
    EXPECT_EQ(shot.getPixel32(12, 176) & 0xFFFFFF, 0x808080u);
    // Native captions drew something, the boxed one on its background.
    EXPECT_TRUE(hasInk(shot, 170, 10, 150, 20, 0x101010));
    EXPECT_TRUE(hasInk(shot, 170, 40, 150, 20, 0x101010));
    EXPECT_EQ(shot.getPixel32(175, 73) & 0xFFFFFF, 0x203060u);
    EXPECT_GT(red(shot.getPixel32(170, 80)), 200); // the border
    // Every tile of the long caption shows part of it.
    EXPECT_TRUE(hasInk(shot, 10, 210, 380, 20, 0x101010));
}

} // namespace
