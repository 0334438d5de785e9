#pragma once

#include "tools/support/RgbaImage.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tools::support {

// Renders the glyphs of outline fonts onto one page for a bitmap font: white
// glyphs whose alpha is their coverage (text colour multiplies them), packed
// with AtlasBuilder, with the metrics the bitmap-font XML carries.
class FontBuilder {
  public:
    struct Settings {
        // The first font that has a character draws it; later ones are fallbacks
        // (e.g. a Chinese font behind a Latin one). TrueType files or collections.
        std::vector<std::string> fontFiles;
        int size = 32; // pixels per em, the bitmap font's native size
        int padding = 2;
    };
    // Lengths in pixels of the page; yoffset counts from the line top.
    struct Glyph {
        uint32_t id = 0; // character code, one UTF-16 code unit
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };
    struct Kerning {
        uint32_t first = 0, second = 0;
        int amount = 0;
    };
    struct Font {
        RgbaImage page;
        std::vector<Glyph> glyphs; // by character code
        std::vector<Kerning> kernings;
        int lineHeight = 0;
        int base = 0; // line top to baseline
    };

    // The font, or why there is none (a font file that cannot be read, a
    // character no font has, a code outside the 16-bit range).
    static std::variant<Font, std::string> build(const Settings& settings, std::vector<char32_t> codes);
};

} // namespace tools::support
