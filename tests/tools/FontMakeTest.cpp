/*
 * Builds bitmap fonts from TrueType files and checks the glyph table, the page pixels and the
 * error texts. The first two tests call FontBuilder directly; the last one runs the font-make tool
 * on a recipe file and reads back the XML and PNG it writes. Both ways end in the same kind of
 * XML, which parseChars turns into a map by character code. The fonts are read from fixed system
 * paths, so the tests depend on those being installed.
 */
#include "ToolRunning.h"

#include "tools/support/FileBytes.h"
#include "tools/support/FontBuilder.h"
#include "tools/support/FontXml.h"
#include "tools/support/PngFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

using tools::support::FontBuilder;

namespace {

const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* MICROHEI = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct ParsedChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

// The glyph table of bitmap-font XML, read by the attributes the font reads.
std::map<uint32_t, ParsedChar> parseChars(const pugi::xml_document& doc) {
    std::map<uint32_t, ParsedChar> chars;
    // A missing attribute reads as 0 in pugixml, and a document without glyphs gives an empty map.
    // A repeated id overwrites the earlier entry, so a duplicate shows up as a map that is too
    // small.
    for (pugi::xml_node c : doc.document_element().child("chars").children("char"))
        chars[c.attribute("id").as_uint()] = {
            c.attribute("x").as_int(),       c.attribute("y").as_int(),       c.attribute("width").as_int(),
            c.attribute("height").as_int(),  c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
            c.attribute("xadvance").as_int()};
    return chars;
}

} // namespace

TEST(FontMake, XmlHoldsEveryRequestedGlyphOnThePage) {
    FontBuilder::Settings settings;
    // DejaVu comes first and gives the Latin glyphs; MicroHei fills in what it lacks.
    settings.fontFiles = {DEJAVU, MICROHEI};
    settings.size = 32;
    // Latin, a space, the ohm sign and two Chinese characters only the fallback has.
    const std::u32string text = U"AVg 7\u03a9\u5220\u9664";
    auto built = FontBuilder::build(settings, std::vector<char32_t>(text.begin(), text.end()));
    // The build returns either a font or an error text. The text after << is fetched only when the
    // assertion fails, so std::get does not throw on a good build.
    ASSERT_TRUE(std::holds_alternative<FontBuilder::Font>(built)) << std::get<std::string>(built);
    const auto& font = std::get<FontBuilder::Font>(built);

    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string(tools::support::FontXml::write(font, "Test", 32, true, "Test_0.png").c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.child("info").attribute("face").value(), "Test");
    EXPECT_EQ(root.child("info").attribute("size").as_int(), 32);
    EXPECT_STREQ(root.child("info").attribute("smooth").value(), "1");
    const int lineHeight = root.child("common").attribute("lineHeight").as_int();
    const int base = root.child("common").attribute("base").as_int();
    EXPECT_GT(lineHeight, 32);
    EXPECT_GT(base, 20);
    EXPECT_LT(base, lineHeight);

    const auto chars = parseChars(doc);
    // The eight characters differ from each other, so equal sizes, together with finding each code
    // below, show that the table holds exactly what was asked for.
    ASSERT_EQ(chars.size(), text.size());
    for (char32_t code : text) {
        SCOPED_TRACE(static_cast<uint32_t>(code));
        ASSERT_EQ(chars.count(code), 1u);
        const ParsedChar& c = chars.at(code);
        EXPECT_GT(c.xadvance, 0);
        // The space leaves the loop early because the ink count below would fail on its empty box.
        if (code == U' ') {
            EXPECT_EQ(c.width, 0) << "a space takes room but draws nothing";
            continue;
        }
        // These three stop the test instead of just recording a failure, since the loop below
        // reads the page at these coordinates and must stay inside it.
        ASSERT_GT(c.width, 0);
        ASSERT_LE(c.x + c.width, font.page.width());
        ASSERT_LE(c.y + c.height, font.page.height());
        EXPECT_GE(c.yoffset, 0);
        EXPECT_LE(c.yoffset + c.height, lineHeight + 8);
        // White glyphs, drawn by their alpha.
        int inked = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) {
                // The mask drops the alpha byte, so even fully transparent pixels of the box must
                // be white.
                EXPECT_EQ(font.page.argb(x, y) & 0xffffff, 0xffffffu);
                // Channel 3 is alpha. Pixels more than half opaque count as ink, and more than
                // four of them show that the glyph was really drawn.
                inked += font.page.pixel(x, y)[3] > 128;
            }
        EXPECT_GT(inked, 4);
    }
    // Capital letters stand on the baseline: their bottom edge is the base.
    EXPECT_NEAR(chars.at(U'A').yoffset + chars.at(U'A').height, base, 1);
    // The Latin font kerns "A" against "V".
    bool kernsAV = false;
    for (pugi::xml_node k : root.child("kernings").children("kerning"))
        kernsAV = kernsAV || (k.attribute("first").as_uint() == 'A' &&
                              k.attribute("second").as_uint() == 'V' && k.attribute("amount").as_int() < 0);
    EXPECT_TRUE(kernsAV);
}

TEST(FontMake, RefusesCharactersNoFontHas) {
    FontBuilder::Settings settings;
    settings.fontFiles = {DEJAVU};
    // DejaVu has "a" but not U+5220, and one missing character is enough to refuse the whole font.
    auto missing = FontBuilder::build(settings, {U'a', U'\u5220'});
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_EQ(std::get<std::string>(missing), "no font has the character U+5220");
    // 0x1F600 is greater than 0xFFFF, the largest 16-bit code, so this has an error of its own and
    // is not reported as a missing glyph.
    auto wide = FontBuilder::build(settings, {U'\U0001F600'});
    ASSERT_TRUE(std::holds_alternative<std::string>(wide));
    EXPECT_EQ(std::get<std::string>(wide),
              "U+1F600 is outside the 16-bit character codes a bitmap font holds");
    // A font file that cannot be opened also comes back as an error text; its wording is not fixed
    // here.
    settings.fontFiles = {"/nonexistent.ttf"};
    EXPECT_TRUE(std::holds_alternative<std::string>(FontBuilder::build(settings, {U'a'})));
}

TEST(FontMake, ToolTakesGlyphsFromTheTextsOfALanguageTable) {
    tooltest::ScratchFolder dir;
    ASSERT_TRUE(tools::support::FileBytes::writeText(
        dir / "Language.xml",
        "<language><ok>\u786e\u5b9a</ok><cancel>No</cancel><other>Z</other></language>"));
    // The recipe asks for 0 and 1 by range and for the letters of two entries: "ok" gives two
    // Chinese characters, "cancel" gives N and o. The entry "other" is not listed, so its Z must
    // stay out. Language.xml is named without a folder and lies beside the recipe.
    ASSERT_TRUE(tools::support::FileBytes::writeText(dir / "Font.txt", std::string("face Labels\nfont ") +
                                                                           DEJAVU + "\nfont " + MICROHEI +
                                                                           "\nsize 24\nrange 0x30 0x31\n"
                                                                           "texts Language.xml ok cancel\n"));
    // Nothing has made the folder "out" before this call, so the tool has to create it.
    ASSERT_EQ(tooltest::runTool("font-make", {"--fnt", dir / "out/Labels.fnt", "--png",
                                              dir / "out/Labels_0.png", dir / "Font.txt"}),
              0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir / "out/Labels.fnt").c_str()));
    EXPECT_STREQ(doc.document_element().child("pages").child("page").attribute("file").value(),
                 "Labels_0.png");
    // The map is sorted by code, so the ids come out in ascending order and can be compared with a
    // sorted list.
    std::vector<uint32_t> ids;
    for (const auto& [id, c] : parseChars(doc))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{'0', '1', 'N', 'o', 0x5b9a, 0x786e})) << "\"Z\" is not asked for";
    const auto page = tools::support::PngFile::read(dir / "out/Labels_0.png");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), doc.document_element().child("common").attribute("scaleW").as_int());

    // A recipe naming a character no font has fails the build.
    ASSERT_TRUE(tools::support::FileBytes::writeText(dir / "Bad.txt",
                                                     std::string("font ") + DEJAVU + "\nchars \u5220\n"));
    EXPECT_NE(tooltest::runTool("font-make",
                                {"--fnt", dir / "Bad.fnt", "--png", dir / "Bad_0.png", dir / "Bad.txt"}),
              0);
    // A failed run must not leave a font behind that a later step could take for a good one.
    EXPECT_FALSE(std::filesystem::exists(dir / "Bad.fnt"));
}
