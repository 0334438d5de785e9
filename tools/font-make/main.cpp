// font-make: a font recipe -> bitmap-font XML and its page PNG.
//
//   font-make --fnt OUT.fnt --png OUT_0.png RECIPE
//
// The recipe (paths relative to it):
//   face SystemFont                  the font's name ("info face")
//   font /usr/share/fonts/...ttf     an outline font; more lines add fallbacks
//   size 40                          native size in pixels
//   padding 2                        pixels between glyphs on the page
//   smooth 1                         0 asks for unfiltered drawing
//   range 32 126                     every character from..to (decimal or 0x hex)
//   chars Ω0123                      the characters of the rest of the line
//   texts ../conf/English.xml ok cancel
//                                    the characters of the texts of those keys
//                                    (children of the root), or of every key
#include "platform/lang/Utf16.h"
#include "tools/support/FileBytes.h"
#include "tools/support/FontBuilder.h"
#include "tools/support/FontXml.h"
#include "tools/support/PngFile.h"
#include "tools/support/RecipeFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tools::support::FontBuilder;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "font-make: %s\n", message.c_str());
    std::exit(1);
}

long number(const std::string& where, const std::string& text) {
    const auto n = tools::support::RecipeFile::wholeNumber(text);
    if (!n) fail(where + ": \"" + text + "\" is not a whole number");
    return *n;
}

void addText(std::vector<char32_t>& codes, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = platform::lang::Utf16::next(utf8, i);
        // Line breaks are layout, not glyphs.
        if (c != '\n' && c != '\r' && c != '\t') codes.push_back(c);
    }
}

void addTexts(std::vector<char32_t>& codes, const std::string& where, const fs::path& file,
              const std::vector<std::string>& keys) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) fail(where + ": cannot read the texts of " + file.string());
    for (pugi::xml_node key : doc.document_element().children()) {
        if (key.type() != pugi::node_element) continue;
        if (!keys.empty() && std::find(keys.begin(), keys.end(), key.name()) == keys.end()) continue;
        addText(codes, key.text().get());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string fnt, png, recipePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--fnt" || arg == "--png") && i + 1 < argc)
            (arg == "--fnt" ? fnt : png) = argv[++i];
        else if (arg.rfind("--", 0) == 0 || !recipePath.empty())
            fail("usage: font-make --fnt OUT.fnt --png OUT_0.png RECIPE");
        else
            recipePath = arg;
    }
    if (fnt.empty() || png.empty() || recipePath.empty())
        fail("usage: font-make --fnt OUT.fnt --png OUT_0.png RECIPE");
    const auto recipe = tools::support::RecipeFile::read(recipePath);
    if (!recipe) fail("cannot read " + recipePath);
    const fs::path base = fs::path(recipePath).parent_path();

    FontBuilder::Settings settings;
    std::string face = fs::path(recipePath).stem().string();
    bool smooth = true;
    std::vector<char32_t> codes;
    for (const auto& line : recipe->lines()) {
        const std::string where = recipePath + ":" + std::to_string(line.number);
        const auto words = line.words();
        if (line.key == "face")
            face = line.value;
        else if (line.key == "font")
            settings.fontFiles.push_back((base / line.value).string());
        else if (line.key == "size")
            settings.size = static_cast<int>(number(where, line.value));
        else if (line.key == "padding")
            settings.padding = static_cast<int>(number(where, line.value));
        else if (line.key == "smooth")
            smooth = line.value != "0";
        else if (line.key == "chars")
            addText(codes, line.value);
        else if (line.key == "range" && words.size() == 2)
            for (long c = number(where, words[0]), last = number(where, words[1]); c <= last; ++c)
                codes.push_back(static_cast<char32_t>(c));
        else if (line.key == "texts" && !words.empty())
            addTexts(codes, where, base / words[0], std::vector<std::string>(words.begin() + 1, words.end()));
        else
            fail(where + ": unknown setting \"" + line.key + "\"");
    }
    if (codes.empty()) fail(recipePath + ": no characters asked for");

    auto built = FontBuilder::build(settings, codes);
    if (auto* why = std::get_if<std::string>(&built)) fail(recipePath + ": " + *why);
    const auto& font = std::get<FontBuilder::Font>(built);
    if (!tools::support::FileBytes::write(png, tools::support::PngFile::encode(font.page)))
        fail("cannot write " + png);
    const std::string xml =
        tools::support::FontXml::write(font, face, settings.size, smooth, fs::path(png).filename().string());
    if (!tools::support::FileBytes::writeText(fnt, xml)) fail("cannot write " + fnt);
    return 0;
}
