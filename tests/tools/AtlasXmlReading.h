#pragma once

#include "tools/support/RgbaImage.h"

#include <pugixml.hpp>

#include <map>
#include <string>

namespace tooltest {

// One region as the texture atlas reads it from the XML.
struct XmlRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool framed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    bool rotated = false;
};

inline std::map<std::string, XmlRegion> readAtlasXml(const std::string& text,
                                                     std::string* rootName = nullptr) {
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    if (rootName) *rootName = doc.document_element().name();
    std::map<std::string, XmlRegion> regions;
    for (pugi::xml_node e : doc.document_element().children("SubTexture")) {
        XmlRegion r;
        r.x = e.attribute("x").as_int();
        r.y = e.attribute("y").as_int();
        r.width = e.attribute("width").as_int();
        r.height = e.attribute("height").as_int();
        r.framed = e.attribute("frameWidth").as_int() > 0 && e.attribute("frameHeight").as_int() > 0;
        r.frameX = e.attribute("frameX").as_int();
        r.frameY = e.attribute("frameY").as_int();
        r.frameWidth = e.attribute("frameWidth").as_int();
        r.frameHeight = e.attribute("frameHeight").as_int();
        r.rotated = std::string(e.attribute("rotated").value()) == "true";
        regions[e.attribute("name").value()] = r;
    }
    return regions;
}

// The picture a region shows, put back together the way the texture atlas draws
// it: a rotated region holds the picture turned 90 degrees clockwise (the
// picture's top-left pixel at the region's top right), and a frame places the
// stored part inside the whole picture.
inline tools::support::RgbaImage unpack(const tools::support::RgbaImage& page, const XmlRegion& r) {
    const int w = r.rotated ? r.height : r.width, h = r.rotated ? r.width : r.height;
    tools::support::RgbaImage stored(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int px = r.rotated ? r.x + r.width - 1 - y : r.x + x;
            const int py = r.rotated ? r.y + x : r.y + y;
            std::copy(page.pixel(px, py), page.pixel(px, py) + 4, stored.pixel(x, y));
        }
    if (!r.framed) return stored;
    tools::support::RgbaImage whole(r.frameWidth, r.frameHeight);
    whole.blit(stored, -r.frameX, -r.frameY);
    return whole;
}

} // namespace tooltest
