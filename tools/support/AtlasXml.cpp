/*
 * Turns the packed regions into XML text by building a pugixml tree and saving it to a string,
 * keeping the regions in the order given.
 */
#include "tools/support/AtlasXml.h"

#include <pugixml.hpp>
#include <sstream>

namespace tools::support {

std::string AtlasXml::write(const std::vector<AtlasBuilder::Region>& regions, const std::string& imagePath) {
    pugi::xml_document doc;
    // Without this node pugixml would write a default declaration that names no encoding.
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imagePath.c_str();
    for (const AtlasBuilder::Region& r : regions) {
        auto e = root.append_child("SubTexture");
        e.append_attribute("name") = r.name.c_str();
        e.append_attribute("x") = r.x;
        e.append_attribute("y") = r.y;
        e.append_attribute("width") = r.width;
        e.append_attribute("height") = r.height;
        // The four frame attributes go together: offsets are zero or negative, and the sizes are
        // those of the picture before trimming.
        if (r.trimmed) {
            e.append_attribute("frameX") = r.frameX;
            e.append_attribute("frameY") = r.frameY;
            e.append_attribute("frameWidth") = r.frameWidth;
            e.append_attribute("frameHeight") = r.frameHeight;
        }
        if (r.rotated) e.append_attribute("rotated") = "true";
    }
    std::ostringstream out;
    // The encoding is passed explicitly so that the bytes match the declaration above.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace tools::support
