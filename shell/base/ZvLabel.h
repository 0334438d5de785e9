#pragma once

#include "scene/text/BitmapFont.h"
#include "ui/controls/Label.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace shell::base {

// The house label: white text in the program's bitmap font, through one text
// format shared with the label's text renderer. Its setters only write that
// format; the change shows the next time the renderer draws (when the text or
// the size changes), never by themselves.
class ZvLabel : public ui::controls::Label {
  public:
    // Without a font, the resource manager's "SYSTEM_FONT".
    explicit ZvLabel(scene::text::BitmapFontPtr bitMapFont = nullptr);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    void setFont(scene::text::BitmapFontPtr value) { format->font = std::move(value); }
    void setLetterSpacing(double value) { format->letterSpacing = value; }
    void setColor(uint32_t value) { format->color = value; }
    void setSize(uint32_t value) { format->size = value; }
    // NaN until set: the font's own size.
    double size() const { return format->size; }
    void setAlign(std::string value) { format->align = std::move(value); }
    // Draws the label again with its format as the setters left it.
    void restyle();

    // The width of one line of `text` drawn in this label's font at `size`
    // (the advances and kerning of its glyphs; a missing glyph takes none).
    double lineWidth(std::string_view text, double size) const;

    // A raised label is drawn over everything else on the bench (the wires
    // bound to its apparatus), where it stands in the tree otherwise: an
    // apparatus's rating, which takes no press (the apparatus says so).
    void setRaised(bool value) { mRaised = value; }
    bool raised() const { return mRaised; }
    void render(scene::core::RenderSupport& support, double parentAlpha) override;

    platform::lang::Value data;

  private:
    ui::text::BitmapFontTextFormatPtr format;
    bool mRaised = false;
};

} // namespace shell::base
