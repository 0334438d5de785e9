/*
 * Draws each requested character with the first font that has it, packs the bitmaps with
 * AtlasBuilder and copies the resulting positions back into the glyphs. The character code ties
 * the stages together: it names the sprite, finds the glyph again after packing and looks up the
 * font that drew it for kerning. Problems end the build with a message instead of a font.
 */
#include "tools/support/FontBuilder.h"

#include "tools/support/AtlasBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace tools::support {

namespace {

// The handle stays null when FreeType fails to start, which build checks before opening a font.
struct Library {
    FT_Library handle = nullptr;
    Library() { FT_Init_FreeType(&handle); }
    ~Library() { FT_Done_FreeType(handle); }
};

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// FreeType counts in 1/64 pixel: 1000 is 15.625 pixels and becomes 16. Halves round away from
// zero, so -96 becomes -2.
int pixels(FT_Pos value26_6) {
    return static_cast<int>(std::lround(value26_6 / 64.0));
}

std::string hex(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

} // namespace

std::variant<FontBuilder::Font, std::string> FontBuilder::build(const Settings& settings,
                                                                std::vector<char32_t> codes) {
    // Sorted, unique codes give the glyphs their order and keep the sprite names distinct, as
    // AtlasBuilder demands.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (settings.fontFiles.empty()) return std::string("no font file given");
    if (settings.size < 1) return std::string("the size must be at least 1 pixel");

    Library library;
    if (!library.handle) return std::string("the font engine does not start");
    // Declared after the library so that the faces are closed first; shutting FreeType down
    // destroys any face still open.
    std::vector<Face> faces;
    for (const std::string& file : settings.fontFiles) {
        FT_Face face = nullptr;
        if (FT_New_Face(library.handle, file.c_str(), 0, &face) != 0) return "cannot read the font " + file;
        // The face gets its owner before the size is set, so the error return below still closes
        // it.
        faces.emplace_back(face);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(settings.size)) != 0)
            return "the font " + file + " has no size " + std::to_string(settings.size);
    }

    Font font;
    // Line metrics come from the first font; fallback glyphs sit on its baseline.
    const FT_Size_Metrics& metrics = faces.front()->size->metrics;
    font.base = pixels(metrics.ascender);
    font.lineHeight = pixels(metrics.height);

    std::vector<AtlasBuilder::Sprite> sprites;
    std::map<uint32_t, size_t> faceOf; // character -> index of the font that drew it
    for (char32_t code : codes) {
        if (code > 0xFFFF) return hex(code) + " is outside the 16-bit character codes a bitmap font holds";
        // The value faces.size() means no font found yet. Glyph index 0 is FreeType's missing
        // glyph, so it sends the search on to the next font.
        size_t which = faces.size();
        FT_UInt index = 0;
        for (size_t f = 0; f < faces.size() && which == faces.size(); ++f)
            if ((index = FT_Get_Char_Index(faces[f].get(), code)) != 0) which = f;
        if (which == faces.size()) return "no font has the character " + hex(code);
        FT_Face face = faces[which].get();
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            return "cannot draw the character " + hex(code);
        // The slot belongs to the face and is overwritten by its next load, so metrics and pixels
        // are copied out within this round.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph glyph;
        glyph.id = static_cast<uint32_t>(code);
        glyph.xoffset = slot->bitmap_left;
        // bitmap_top is the height above the baseline: with base 26 and top 20, the glyph starts 6
        // pixels below the line top.
        glyph.yoffset = font.base - slot->bitmap_top;
        glyph.xadvance = pixels(slot->advance.x);
        // Stored before the test for an empty bitmap, so a space keeps its advance and has a
        // zero-sized rectangle.
        font.glyphs.push_back(glyph);
        faceOf[glyph.id] = which;
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue; // a space: it advances the pen and draws nothing
        RgbaImage image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                // Rows lie pitch bytes apart, which may be more than the width: with pitch 12,
                // pixel 3, 2 is byte 27.
                p[3] = bitmap.buffer[y * bitmap.pitch + x];
            }
        sprites.push_back({std::to_string(glyph.id), std::move(image)});
    }

    AtlasBuilder::Options options;
    options.padding = settings.padding;
    // Bleeding is needless as all colours turn white below. Trim and rotate stay off, so each
    // region keeps its bitmap's size and the offsets above remain right.
    options.bleed = 0;
    auto packed = AtlasBuilder::build(std::move(sprites), options);
    if (auto* why = std::get_if<std::string>(&packed)) return *why;
    auto& page = std::get<AtlasBuilder::Page>(packed);
    // These pointers hold only while font.glyphs neither grows nor moves.
    std::map<uint32_t, Glyph*> byId;
    for (Glyph& g : font.glyphs)
        byId[g.id] = &g;
    for (const AtlasBuilder::Region& r : page.regions) {
        Glyph& g = *byId.at(static_cast<uint32_t>(std::stoul(r.name)));
        g.x = r.x, g.y = r.y, g.width = r.width, g.height = r.height;
    }
    // Transparent pixels are white too, so filtering never darkens glyph edges.
    font.page = std::move(page.image);
    // Each step covers one RGBA pixel and leaves its fourth byte, the coverage, alone.
    for (size_t i = 0; i < font.page.bytes().size(); i += 4)
        font.page.bytes()[i] = font.page.bytes()[i + 1] = font.page.bytes()[i + 2] = 255;

    // Only pairs drawn by one font that has a kerning table can be kerned.
    for (size_t f = 0; f < faces.size(); ++f) {
        FT_Face face = faces[f].get();
        if (!FT_HAS_KERNING(face)) continue;
        std::vector<std::pair<uint32_t, FT_UInt>> drawn; // character, glyph index
        for (const Glyph& g : font.glyphs)
            if (faceOf[g.id] == f) drawn.emplace_back(g.id, FT_Get_Char_Index(face, g.id));
        // Kerning depends on the order, so each ordered pair is asked for, a character with itself
        // included; the work grows with the square of the glyph count.
        for (const auto& [left, leftIndex] : drawn)
            for (const auto& [right, rightIndex] : drawn) {
                FT_Vector delta{0, 0};
                // A delta of -128 is stored as -2 pixels; pairs that round to zero are left out.
                if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) == 0 &&
                    pixels(delta.x) != 0)
                    font.kernings.push_back({left, right, pixels(delta.x)});
            }
    }
    return font;
}

} // namespace tools::support
