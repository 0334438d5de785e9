#pragma once

#include "platform/lang/XML.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace scene::text {

// The two ingredients of the built-in "mini" font, a pixel font 8 points high
// for printable ASCII, Latin-1 and the euro sign: its glyph sheet and its font
// description, both compiled in (MiniBitmapFontData.cpp, made by the mini-font
// tool from its glyph drawings).
class MiniBitmapFont {
  public:
    MiniBitmapFont() = delete;

    static constexpr int BITMAP_WIDTH = 128;
    static constexpr int BITMAP_HEIGHT = 64;
    // The sheet's pixels (4 bytes each: alpha, red, green, blue, rows from the
    // top) as one zlib stream, packed into words most significant byte first.
    static const std::span<const uint32_t> BITMAP_DATA;
    // The font description's text.
    static const std::string_view XML_DATA;

    // A new texture of the sheet on every call; it belongs to the caller.
    static textures::TexturePtr texture();
    // The one parsed description.
    static const platform::lang::XMLPtr& xml();
};

} // namespace scene::text
