// The toolbox icon of every kind in the catalogue is the kind as the bench
// shows it: the icon must carry each of the kind's bench pictures as they stand
// now, so that a kind looks the same in the toolbox and on the bench, and kinds
// that differ on the bench differ in the toolbox too.
#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string ATLASES = std::string(LAB_SOURCE_DIR) + "/assets/atlases/";

// A file that cannot be read fails the running test, but the caller still gets an empty string and
// goes on. Paths are relative to the atlas folder.
std::string read(const std::string& path) {
    const auto text = tools::support::FileBytes::readText(ATLASES + path);
    EXPECT_TRUE(text) << path;
    return text ? *text : std::string();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. The replacements used here contain the text
    // they replace, so searching again from the same place would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The drawing of a picture: what lies inside its outer element, without
// comments, its ids renamed with `prefix` as the icon renames them.
std::string drawingOf(const std::string& svg, const std::string& prefix = "bench-") {
    // With an empty text both searches find nothing, and adding 1 to npos wraps around to 0. The
    // result is then an empty drawing, not an exception.
    const size_t open = svg.find('>', svg.find("<svg")) + 1;
    // The last closing tag is taken, so svg elements nested inside the picture stay part of the
    // drawing.
    std::string inner = svg.substr(open, svg.rfind("</svg>") - open);
    for (size_t at = inner.find("<!--"); at != std::string::npos; at = inner.find("<!--")) {
        size_t end = inner.find("-->", at) + 3;
        // The line breaks after a comment go with it. Otherwise a comment on a line of its own
        // would leave an empty line in the drawing, and the exact text search in the icon would
        // fail.
        while (end < inner.size() && inner[end] == '\n')
            ++end;
        inner.erase(at, end - at);
    }
    // Ids and both forms of reference to them have to change together, or a gradient or reused
    // shape would no longer be found. With the prefix "bench-", an id "a" becomes "bench-a" and
    // "url(#a)" becomes "url(#bench-a)". The space before "id" keeps longer attribute names that
    // end in "id" from matching.
    replaceAll(inner, " id=\"", " id=\"" + prefix);
    replaceAll(inner, "url(#", "url(#" + prefix);
    replaceAll(inner, "href=\"#", "href=\"#" + prefix);
    return inner;
}

// The position of a picture in the list matters beyond the drawing order, because it also decides
// the prefix that its ids carry in the icon.
struct Kind {
    const char* icon;
    // The kind's bench pictures as the icon holds them, bottom first.
    std::vector<std::string> bench;
};

const std::vector<Kind>& kinds() {
    // The table is built on the first call and then shared. The three wires list the same
    // pictures, since they differ only in the colour of their cord, which has a test of its own
    // below.
    static const std::vector<Kind> table = {
        {"DryBattery", {"DryBattery/power.svg"}},
        {"Battery", {"Battery/bg.svg"}},
        {"BatteryHolder", {"BatteryHolder/bg0002.svg"}},
        {"ElecPowerStudent",
         {"ElecPowerStudent/limit0000.svg", "ElecPowerStudent/bg0000.svg",
          "ElecPowerStudent/bposter00000.svg", "ElecPowerStudent/bposter10000.svg",
          "ElecPowerStudent/bposter20000.svg", "ElecPowerStudent/bposter30000.svg",
          "ElecPowerStudent/ros0000.svg", "ElecPowerStudent/powob0000.svg", "ElecPowerStudent/gai0000.svg"}},
        {"ElecLamp", {"ElecLamp/lamp00000.svg"}},
        {"ElecLampHolder", {"ElecLampHolder/lampholder0000.svg"}},
        {"ElecLampAndHolder", {"ElecLampAndHolder/lampholder0.svg", "ElecLampAndHolder/lamp00000.svg"}},
        {"ElecResistance", {"ElecResistance/bg.svg"}},
        {"ElecSlideRheostat",
         {"ElecSlideRheostat/ElecSlideRheostat0000.svg", "ElecSlideRheostat/limit0000.svg",
          "ElecSlideRheostat/drager0000.svg"}},
        {"ElecSinglePloeSingleThrowSwitch",
         {"ElecSinglePloeSingleThrowSwitch/ganMc0000.svg",
          "ElecSinglePloeSingleThrowSwitch/throwSwitch0000.svg"}},
        {"ElecSinglePloeDoubleThrowSwitch",
         {"ElecSinglePloeDoubleThrowSwitch/ganMc0000.svg", "ElecSinglePloeDoubleThrowSwitch/bg20000.svg"}},
        {"ElecAmpereMeter",
         {"ElecAmpereMeter/bg.svg", "ElecAmpereMeter/line.svg", "ElecAmpereMeter/circle.svg"}},
        {"ElecVoltmeter",
         {"ElecVoltmeter/bg.svg", "ElecVoltmeter/limit0000.svg", "ElecVoltmeter/line0000.svg",
          "ElecVoltmeter/hafCir0000.svg"}},
        {"ElecWire", {"ElecWire/h1_mc0001.svg", "ElecWire/h1_mc0000.svg"}},
        {"ElecWireRed", {"ElecWire/h1_mc0001.svg", "ElecWire/h1_mc0000.svg"}},
        {"ElecWireBlue", {"ElecWire/h1_mc0001.svg", "ElecWire/h1_mc0000.svg"}},
        {"ElecTwo", {"ElecTwo/bg.svg"}},
        {"ElecAnd", {"ElecAnd/bg0000.svg"}},
        {"ElecOr", {"ElecOr/bg0000.svg"}},
        {"InlandAmpereMeter",
         {"InlandAmpereMeter/box0000.svg", "InlandAmpereMeter/num.svg", "InlandAmpereMeter/zhen0000.svg",
          "InlandAmpereMeter/dizuo.svg"}},
        {"InlandVoltmeter",
         {"InlandVoltmeter/box0000.svg", "InlandVoltmeter/num.svg", "InlandVoltmeter/zhen0000.svg",
          "InlandVoltmeter/dizuo.svg"}},
        {"UniversalMetre", {"UniversalMetre/bg.svg", "UniversalMetre/rotationButton.svg"}},
        {"ElecEnergyEURO", {"ElecEnergyEURO/bg.svg", "ElecEnergyEURO/speed_head.svg"}},
        {"ElecEnergyUSA", {"ElecEnergyUSA/bg.svg", "ElecEnergyUSA/speed_head0000.svg"}},
        {"InlandElecEnergy", {"ElecEnergyUSA/inland_bg.svg", "ElecEnergyUSA/speed_head0000.svg"}},
        {"Capacitance", {"Capacitance/bg.svg"}},
    };
    return table;
}

// The icon names the catalogue gives its kinds.
std::set<std::string> catalogueIcons() {
    const auto xml =
        tools::support::FileBytes::readText(std::string(LAB_SOURCE_DIR) + "/assets/data/toolBox.xml");
    EXPECT_TRUE(xml);
    // The set merges entries that use the same icon, so the count checked later is one of
    // different icons and not of catalogue entries.
    std::set<std::string> icons;
    if (!xml) return icons;
    // "[^>]*" keeps the match inside one tag, and "\b" keeps a name such as "lefticon" from
    // matching. The raw string needs its own delimiter, because the pattern itself contains a
    // closing bracket followed by a quote, which would end a plain one.
    const std::regex item(R"re(<(?:free|paid) [^>]*\bicon="([^"]*)")re");
    for (auto it = std::sregex_iterator(xml->begin(), xml->end(), item); it != std::sregex_iterator(); ++it)
        icons.insert((*it)[1]);
    return icons;
}

} // namespace

TEST(ToolboxIcons, EveryKindOfTheCatalogueIsCovered) {
    std::set<std::string> covered;
    for (const Kind& kind : kinds())
        covered.insert(kind.icon);
    const std::set<std::string> icons = catalogueIcons();
    // The sets are compared both ways: an icon without a table entry fails, and so does an entry
    // the catalogue no longer has. A new kind therefore needs a table entry and a higher count
    // here.
    EXPECT_EQ(icons.size(), 26u);
    EXPECT_EQ(covered, icons);
}

TEST(ToolboxIcons, AreTheBenchPicturesOfTheirKinds) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.icon);
        const std::string icon = read(std::string("common_atlas/") + kind.icon + ".svg");
        for (size_t k = 0; k < kind.bench.size(); ++k) {
            const std::string& picture = kind.bench[k];
            SCOPED_TRACE(picture);
            // An icon can hold several pictures whose ids may be the same, so each gets its own
            // prefix. In ElecLampAndHolder the holder's ids start with "bench-" and the lamp's
            // with "bench1-".
            const std::string drawing =
                drawingOf(read(picture), k == 0 ? "bench-" : "bench" + std::to_string(k) + "-");
            // An empty string is found in every text, so without this check a picture that was
            // missing or had no content would pass the search below.
            ASSERT_FALSE(drawing.empty());
            // The icon names each picture it was drawn from. If this holds and the next check
            // fails, the picture is listed but its drawing differs from the one in the icon.
            EXPECT_NE(icon.find("bench picture: " + picture), std::string::npos);
            // The drawing must appear character for character, so even changed spacing in a bench
            // picture counts as a difference.
            EXPECT_NE(icon.find(drawing), std::string::npos)
                << "redraw the icons (./lab art) after changing the bench picture";
        }
    }
}

// The bench strokes each wire with its line picture: the icon's cord takes that
// picture's colours, so the three wires tell apart in the toolbox as on the bench.
TEST(ToolboxIcons, WireCordsTakeTheColoursOfTheirLinePictures) {
    const std::pair<const char*, const char*> wires[] = {{"ElecWire", "ElecWireLineStyle.svg"},
                                                         {"ElecWireRed", "ElecWireLineStyleRed.svg"},
                                                         {"ElecWireBlue", "ElecWireLineStyleBlue.svg"}};
    for (const auto& [wire, line] : wires) {
        SCOPED_TRACE(wire);
        const std::string icon = read(std::string("common_atlas/") + wire + ".svg");
        // The line pictures lie outside the atlas folder, so the helper read cannot be used for
        // them.
        const auto picture =
            tools::support::FileBytes::readText(std::string(LAB_SOURCE_DIR) + "/assets/pictures/" + line);
        ASSERT_TRUE(picture);
        const std::regex stop(R"re(stop-color="(#[0-9a-fA-F]{6})")re");
        int colours = 0;
        // Only the first three gradient colours are compared, and each must appear as a stroke
        // with the same spelling, capital letters included.
        for (auto it = std::sregex_iterator(picture->begin(), picture->end(), stop);
             it != std::sregex_iterator() && colours < 3; ++it, ++colours)
            EXPECT_NE(icon.find("stroke=\"" + (*it)[1].str() + "\""), std::string::npos) << (*it)[1];
        // Without this count a picture with no matching colours would pass, as the loop would have
        // checked nothing.
        EXPECT_EQ(colours, 3);
    }
}

TEST(ToolboxIcons, TheThreeEnergyMetersAreThreeDifferentPictures) {
    // Comments are stripped first, so pictures that differ only in their comments count as the
    // same. All three pairs are compared, since two different pairs say nothing about the third.
    const std::string pictures[] = {drawingOf(read("ElecEnergyEURO/bg.svg")),
                                    drawingOf(read("ElecEnergyUSA/bg.svg")),
                                    drawingOf(read("ElecEnergyUSA/inland_bg.svg"))};
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
}
