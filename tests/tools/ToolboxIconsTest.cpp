// The toolbox icons of the kinds whose icon is their bench picture: the icon
// must carry that picture as it stands now, so that a kind looks the same in
// the toolbox and on the bench, and kinds that differ on the bench differ in
// the toolbox too.
#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string ATLASES = std::string(LAB_SOURCE_DIR) + "/assets/atlases/";

std::string read(const std::string& path) {
    const auto text = tools::support::FileBytes::readText(ATLASES + path);
    EXPECT_TRUE(text) << path;
    return text ? *text : std::string();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The drawing of a picture: what lies inside its outer element, without
// comments, its ids renamed as the icon renames them.
std::string drawingOf(const std::string& svg) {
    const size_t open = svg.find('>', svg.find("<svg")) + 1;
    std::string inner = svg.substr(open, svg.rfind("</svg>") - open);
    for (size_t at = inner.find("<!--"); at != std::string::npos; at = inner.find("<!--")) {
        size_t end = inner.find("-->", at) + 3;
        while (end < inner.size() && inner[end] == '\n')
            ++end;
        inner.erase(at, end - at);
    }
    replaceAll(inner, " id=\"", " id=\"bench-");
    replaceAll(inner, "url(#", "url(#bench-");
    replaceAll(inner, "href=\"#", "href=\"#bench-");
    return inner;
}

} // namespace

TEST(ToolboxIcons, AreTheBenchPicturesOfTheirKinds) {
    struct Case {
        const char* icon;
        const char* bench;
    };
    const Case cases[] = {
        {"ElecTwo", "ElecTwo/bg.svg"},
        {"ElecAnd", "ElecAnd/bg0000.svg"},
        {"ElecOr", "ElecOr/bg0000.svg"},
        {"ElecEnergyEURO", "ElecEnergyEURO/bg.svg"},
        {"ElecEnergyUSA", "ElecEnergyUSA/bg.svg"},
        {"InlandElecEnergy", "ElecEnergyUSA/inland_bg.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const std::string icon = read(std::string("common_atlas/") + c.icon + ".svg");
        const std::string drawing = drawingOf(read(c.bench));
        ASSERT_FALSE(drawing.empty());
        EXPECT_NE(icon.find("bench picture: " + std::string(c.bench)), std::string::npos);
        EXPECT_NE(icon.find(drawing), std::string::npos)
            << "redraw the icons after changing the bench picture";
    }
}

TEST(ToolboxIcons, TheThreeEnergyMetersAreThreeDifferentPictures) {
    const std::string pictures[] = {drawingOf(read("ElecEnergyEURO/bg.svg")),
                                    drawingOf(read("ElecEnergyUSA/bg.svg")),
                                    drawingOf(read("ElecEnergyUSA/inland_bg.svg"))};
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
}
