/*
 * A bitmap-font label whose look lives in one shared format object, created in the constructor and
 * given to the text renderer by property. The setters write into that object, and restyle makes
 * the change visible. Drawing may be put off to a raised pass, while lineWidth measures text from
 * the glyphs alone, without laying out the label.
 */
#include "shell/base/ZvLabel.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Utf16.h"
#include "scene/text/BitmapChar.h"
#include "shell/TextureStr.h"
#include "shell/base/RaisedDrawing.h"
#include "shell/manager/RManager.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/UIControl.h"

#include <cmath>

namespace shell::base {

ZvLabel::ZvLabel(scene::text::BitmapFontPtr bitMapFont) {
    if (!bitMapFont) bitMapFont = manager::RManager::getInstance().getBitmapFont(TextureStr::SYSTEM_FONT);
    format = std::make_shared<ui::text::BitmapFontTextFormat>(std::move(bitMapFont), NAN, 0xFFFFFF, "left");
    textRendererProperties()->setProperty("textFormat", platform::lang::Value(format));
}

double ZvLabel::lineWidth(std::string_view text, double size) const {
    const auto& font = format->font;
    // The negated test also catches a NaN size, and the division below never meets zero.
    if (!font || !(font->size() > 0)) return 0;
    const std::u16string units = platform::lang::Utf16::toUtf16(text);
    double width = 0;
    int32_t previous = -1;
    for (const char16_t unit : units) {
        const auto* glyph = font->getChar(unit);
        if (!glyph) continue;
        // A skipped glyph leaves `previous` alone, so kerning pairs the characters on either side
        // of it.
        if (previous >= 0) width += glyph->getKerning(previous);
        width += glyph->xAdvance();
        previous = unit;
    }
    // Advances are in the font's own size: 10 and 12 with kerning -1 make 21, which at size 40 in
    // a size 20 font gives 42.
    return width * size / font->size();
}

void ZvLabel::restyle() {
    // The renderer holds the same format object, so it sees no change by itself.
    if (auto* renderer = dynamic_cast<ui::core::UIControl*>(textRenderer().get()))
        renderer->invalidate(INVALIDATION_FLAG_STYLES);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ZvLabel::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (mRaised && RaisedDrawing::defer(*this, support, parentAlpha)) return;
    ui::controls::Label::render(support, parentAlpha);
}

platform::lang::ClassInfo& ZvLabel::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::ZvLabel",
                                          &ui::controls::Label::staticClassInfo());
    return info;
}

} // namespace shell::base
