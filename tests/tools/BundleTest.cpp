// The bundle the build made from assets/: what start-up loads must be there.
#include "AtlasXmlReading.h"

#include "platform/display3D/AtfReader.h"
#include "platform/display3D/DxtDecoder.h"
#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::display3d::AtfReader;
using platform::display3d::TextureFormat;

namespace {

// The folder comes from a macro that has to be defined when this test is compiled.
const std::string BUNDLE = LAB_BUNDLE_DIR;

// The page of an ATF file as RGBA.
tools::support::RgbaImage pageOf(const AtfReader::Image& atf) {
    tools::support::RgbaImage page(atf.width, atf.height);
    // Level 0 is the full-size picture; smaller mipmap levels are not needed to check regions.
    const auto& top = atf.levels.at(0).bytes;
    if (atf.format == TextureFormat::Bgra) {
        for (size_t i = 0; i < top.size(); i += 4) {
            uint8_t* p = page.bytes().data() + i;
            // The file stores blue, green, red, alpha, while the page wants red first, so bytes 0
            // and 2 change places.
            p[0] = top[i + 2], p[1] = top[i + 1], p[2] = top[i], p[3] = top[i + 3];
        }
    } else {
        // Every format other than Bgra is decoded as DXT blocks, with the flag telling whether
        // they carry alpha.
        platform::display3d::DxtDecoder::decode(top, atf.format == TextureFormat::CompressedAlpha, atf.width,
                                                atf.height, page.bytes().data());
    }
    return page;
}

} // namespace

TEST(Bundle, HoldsTheStartUpAtlasesWithRegionsOnTheirPages) {
    // Regions the start-up screens fetch by name.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"texture_atlas1",
         {"title_bg", "equipment_tool_bg", "equipment_icon_bg", "tool_set_pop (2)", "undo_button_up",
          "restore_button_disabled", "vertical-scroll-bar-thumb-skin"}},
        {"common_atlas", {"ElecLamp", "circuit1", "circuit_big1"}},
        {"common_atlas_en", {"ElecLamp", "circuit1", "circuit_big1"}},
    };
    for (const auto& [atlas, names] : expected) {
        SCOPED_TRACE(atlas);
        const auto atfBytes = tools::support::FileBytes::read(BUNDLE + "/assets/" + atlas + ".atf");
        const auto xml = tools::support::FileBytes::readText(BUNDLE + "/assets/" + atlas + ".xml");
        // Both files must be present before either is dereferenced.
        ASSERT_TRUE(atfBytes && xml);
        const AtfReader::Image atf = AtfReader::read(*atfBytes);
        EXPECT_LE(std::max(atf.width, atf.height), 2048);
        std::string root;
        const auto regions = tooltest::readAtlasXml(*xml, &root);
        EXPECT_EQ(root, "TextureAtlas");
        const auto page = pageOf(atf);
        // Bounds are checked for every region in the XML, not just for the names listed above.
        for (const auto& [name, r] : regions) {
            EXPECT_LE(r.x + r.width, atf.width) << name;
            EXPECT_LE(r.y + r.height, atf.height) << name;
        }
        for (const std::string& name : names) {
            // A missing name ends the test here, before at() would throw on it.
            ASSERT_EQ(regions.count(name), 1u) << name;
            // Every drawing shows something (line art covers little of its box).
            const auto picture = tooltest::unpack(page, regions.at(name));
            int shown = 0;
            // Starts at the first alpha byte and steps a whole pixel, counting those that are not
            // fully transparent.
            for (size_t i = 3; i < picture.bytes().size(); i += 4)
                shown += picture.bytes()[i] != 0;
            // Size / 4 is the number of pixels, and a fiftieth of that is 2 percent: a 100 x 100
            // picture has 10000 pixels and must show more than 200.
            EXPECT_GT(shown, static_cast<int>(picture.bytes().size() / 4 / 50)) << name;
        }
    }
    // The header bar's height is the header's height.
    const auto regions =
        tooltest::readAtlasXml(*tools::support::FileBytes::readText(BUNDLE + "/assets/texture_atlas1.xml"));
    EXPECT_EQ(regions.at("title_bg").height, 112);
    // A nine-slice skin is stretched between fixed borders measured from its edges, so cutting
    // those edges would shift the slices.
    EXPECT_FALSE(regions.at("title_bg").framed) << "nine-slice skins are never trimmed";
}

TEST(Bundle, HoldsTheFontTheSoundAndTheBackground) {
    for (const char* file : {"/fonts/SystemFont.fnt", "/fonts/SystemFont_0.png",
                             "/sounds/dao_xian_lian_jie.mp3", "/pictures/main_bg.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(BUNDLE + file)) << file;
}

TEST(Bundle, DescriptorCarriesTheVersionDataVersion) {
    const auto descriptor = *tools::support::FileBytes::readText(BUNDLE + "/application.xml");
    const auto version =
        *tools::support::FileBytes::readText(std::string(LAB_SOURCE_DIR) + "/assets/data/version.dat");
    // Drops trailing blanks and line ends, which would break the exact match below. For "1.2\n"
    // the last kept index is 2, so three characters remain; if nothing but blanks is found, npos +
    // 1 wraps to 0 and the result is empty.
    std::string trimmed = version.substr(0, version.find_last_not_of(" \r\n\t") + 1);
    // Searching with both tags around the number demands the whole value, so 1.2 does not match
    // 1.2.3.
    EXPECT_NE(descriptor.find("<versionNumber>" + trimmed + "</versionNumber>"), std::string::npos)
        << descriptor;
}
