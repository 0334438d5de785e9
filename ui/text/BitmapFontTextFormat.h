#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "scene/text/Forward.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace ui::text {

// How the bitmap-font text renderer draws: which font, at what size and colour,
// with what extra spacing, aligned how, and whether kerning pairs apply.
class BitmapFontTextFormat : public platform::lang::NativeObject {
  public:
    static constexpr const char* FONT_ERROR = "BitmapFontTextFormat font must be a BitmapFont instance or a "
                                              "String representing the name of a registered bitmap font.";

    // `font` is a font or the name of a registered one; anything else, or a
    // name nobody registered, is an ArgumentError.
    explicit BitmapFontTextFormat(const platform::lang::Value& font,
                                  double size = std::numeric_limits<double>::quiet_NaN(),
                                  uint32_t color = 0xFFFFFF, std::string align = "left");
    // ArgumentError for a null font.
    explicit BitmapFontTextFormat(scene::text::BitmapFontPtr font,
                                  double size = std::numeric_limits<double>::quiet_NaN(),
                                  uint32_t color = 0xFFFFFF, std::string align = "left");

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // The font's name, or none when `font` was cleared.
    std::optional<std::string> fontName() const;

    scene::text::BitmapFontPtr font;
    uint32_t color;
    double size;
    double letterSpacing = 0;
    std::string align;
    bool isKerningEnabled = true;
};

using BitmapFontTextFormatPtr = std::shared_ptr<BitmapFontTextFormat>;

} // namespace ui::text
