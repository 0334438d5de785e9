/*
 * Checks the text format a label hands to its renderer: its defaults, and what the setters change
 * in it. Both tests read that format back through the renderer's property proxy. The fixture
 * registers the embedded font first, because a label made without a font is expected to carry it.
 */
#include "shell/base/ZvLabel.h"

#include "../manager/ResourceTestKit.h"

#include "scene/text/BitmapFont.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "ui/core/PropertyProxy.h"

#include <cmath>

using shell::base::ZvLabel;
using ui::text::BitmapFontTextFormat;

namespace {

class ZvLabelTest : public resourcetest::ResourceFixture {
  protected:
    // The base constructor has just reset the singletons, so the font has to be registered anew
    // for each test, before its first label.
    ZvLabelTest() {
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    static std::shared_ptr<BitmapFontTextFormat> formatOf(ZvLabel& label) {
        return label.textRendererProperties()->getProperty("textFormat").asNative<BitmapFontTextFormat>();
    }
};

} // namespace

TEST_F(ZvLabelTest, WhiteLeftAlignedSystemFontUnlessAFontIsGiven) {
    auto label = std::make_shared<ZvLabel>();
    const auto format = formatOf(*label);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->font, shell::manager::RManager::getInstance().getBitmapFont("SYSTEM_FONT"));
    EXPECT_EQ(format->color, 0xFFFFFFu);
    // NaN is unequal even to itself, so the default size needs isnan; EXPECT_EQ could not match
    // it.
    EXPECT_TRUE(std::isnan(format->size));
    EXPECT_EQ(format->align, "left");
    EXPECT_TRUE(label->data.isUndefined());

    const auto own = format->font;
    auto withFont = std::make_shared<ZvLabel>(own);
    EXPECT_EQ(formatOf(*withFont)->font, own);
}

TEST_F(ZvLabelTest, SettersWriteTheSharedFormatWithoutInvalidating) {
    auto label = std::make_shared<ZvLabel>();
    // Validation gives a known start, so an invalid label further down can only come from the
    // setters.
    label->validate();
    ASSERT_FALSE(label->isInvalid());
    label->setColor(0x123456);
    label->setSize(30);
    label->setAlign("center");
    label->setLetterSpacing(2);
    EXPECT_FALSE(label->isInvalid());
    const auto format = formatOf(*label);
    EXPECT_EQ(format->color, 0x123456u);
    EXPECT_EQ(format->size, 30);
    EXPECT_EQ(format->align, "center");
    EXPECT_EQ(format->letterSpacing, 2);
}
