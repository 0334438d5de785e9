/*
 * Writes a finished font as bitmap-font XML by filling a pugixml tree and saving it to a string.
 * Glyphs and kerning pairs keep their order in the font, while the face name, size, smoothing and
 * page file name come from the caller, as the font holds none of them.
 */
#include "tools/support/FontXml.h"

#include <pugixml.hpp>
#include <sstream>

namespace tools::support {

std::string FontXml::write(const FontBuilder::Font& font, const std::string& face, int size, bool smooth,
                           const std::string& pageFile) {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("font");
    auto info = root.append_child("info");
    info.append_attribute("face") = face.c_str();
    info.append_attribute("size") = size;
    // Written as digits because pugixml would turn a bool into "true" or "false".
    info.append_attribute("smooth") = smooth ? "1" : "0";
    auto common = root.append_child("common");
    common.append_attribute("lineHeight") = font.lineHeight;
    common.append_attribute("base") = font.base;
    // The glyph rectangles below are measured in pixels of a page of this size.
    common.append_attribute("scaleW") = font.page.width();
    common.append_attribute("scaleH") = font.page.height();
    common.append_attribute("pages") = 1;
    auto page = root.append_child("pages").append_child("page");
    // The single page has id 0, and each char names that id in its page attribute.
    page.append_attribute("id") = 0;
    page.append_attribute("file") = pageFile.c_str();
    auto chars = root.append_child("chars");
    chars.append_attribute("count") = static_cast<unsigned>(font.glyphs.size());
    for (const FontBuilder::Glyph& g : font.glyphs) {
        auto c = chars.append_child("char");
        c.append_attribute("id") = g.id;
        c.append_attribute("x") = g.x;
        c.append_attribute("y") = g.y;
        c.append_attribute("width") = g.width;
        c.append_attribute("height") = g.height;
        c.append_attribute("xoffset") = g.xoffset;
        c.append_attribute("yoffset") = g.yoffset;
        c.append_attribute("xadvance") = g.xadvance;
        c.append_attribute("page") = 0;
    }
    // A font without pairs gets no kernings element at all, rather than one with count 0.
    if (!font.kernings.empty()) {
        auto kernings = root.append_child("kernings");
        kernings.append_attribute("count") = static_cast<unsigned>(font.kernings.size());
        for (const FontBuilder::Kerning& k : font.kernings) {
            auto e = kernings.append_child("kerning");
            // The order matters: for "AV", first is 65 and second is 86, and the amount is added
            // to the advance between them, so a negative one draws them closer.
            e.append_attribute("first") = k.first;
            e.append_attribute("second") = k.second;
            e.append_attribute("amount") = k.amount;
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace tools::support
