// atlas-pack: a folder of pictures (SVG drawings and PNG files, one region each,
// named after the file) -> one atlas page as ATF data and/or PNG, and the atlas
// XML that names the regions on it.
//
//   atlas-pack [--atf FILE] [--xml FILE] [--png FILE] [--format bgra|compressed|compressedAlpha]
//              [--mipmaps] [--padding N] [--trim] [--rotate] [--max-size N] [--rsvg PROGRAM] FOLDER
//
// Settings may also stand in FOLDER/atlas.txt, one a line ("format compressedAlpha",
// "trim", "padding 1", ...); the command line wins. "include OTHER" there (a folder
// relative to FOLDER) takes OTHER's pictures too, unless FOLDER has one of the
// same name: a language's atlas replaces only the drawings that differ.
#include "platform/display3D/AtfWriter.h"
#include "platform/lang/Error.h"
#include "tools/support/AtlasBuilder.h"
#include "tools/support/AtlasXml.h"
#include "tools/support/FileBytes.h"
#include "tools/support/PngFile.h"
#include "tools/support/RecipeFile.h"
#include "tools/support/SvgRenderer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::display3d::AtfWriter;
using platform::display3d::TextureFormat;
using tools::support::AtlasBuilder;

namespace {

struct Settings {
    // No program: the drawings are rasterised in this process.
    std::string atf, xml, png, rsvg;
    TextureFormat format = TextureFormat::Bgra;
    bool mipmaps = false;
    AtlasBuilder::Options pack;
    std::vector<fs::path> includes;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "atlas-pack: %s\n", message.c_str());
    std::exit(1);
}

int number(const std::string& key, const std::string& text) {
    const auto n = tools::support::RecipeFile::wholeNumber(text);
    if (!n || *n > 1 << 16) fail(key + " wants a whole number, not \"" + text + "\"");
    return static_cast<int>(*n);
}

// One setting, from the command line or the folder's atlas.txt. Returns false
// for a key it does not know.
bool apply(Settings& s, const std::string& key, const std::string& value) {
    if (key == "format") {
        if (value == "bgra")
            s.format = TextureFormat::Bgra;
        else if (value == "compressed")
            s.format = TextureFormat::Compressed;
        else if (value == "compressedAlpha")
            s.format = TextureFormat::CompressedAlpha;
        else
            fail("unknown format \"" + value + "\" (bgra, compressed or compressedAlpha)");
    } else if (key == "page") {
        // Which page file the build makes (the build reads this line itself).
        if (value != "atf" && value != "png") fail("\"page\" is atf or png, not \"" + value + "\"");
    } else if (key == "mipmaps") {
        s.mipmaps = true;
    } else if (key == "trim") {
        s.pack.trim = true;
    } else if (key == "rotate") {
        s.pack.rotate = true;
    } else if (key == "padding") {
        s.pack.padding = number(key, value);
    } else if (key == "max-size") {
        s.pack.maxSide = number(key, value);
    } else {
        return false;
    }
    return true;
}

bool takesValue(const std::string& key) {
    return key == "format" || key == "padding" || key == "max-size" || key == "atf" || key == "xml" ||
           key == "png" || key == "rsvg";
}

std::vector<fs::path> pictureFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".svg" || extension == ".png"))
            files.push_back(entry.path());
    }
    if (error) fail("cannot list " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

// The folder's own pictures, then those of the included folders whose names it
// does not have yet.
std::vector<AtlasBuilder::Sprite> loadPictures(const fs::path& folder, const std::vector<fs::path>& includes,
                                               const tools::support::SvgRenderer& svg) {
    std::vector<fs::path> files = pictureFiles(folder);
    for (const fs::path& other : includes) {
        std::vector<std::string> names;
        for (const fs::path& f : files)
            names.push_back(f.stem().string());
        for (const fs::path& f : pictureFiles(other))
            if (std::find(names.begin(), names.end(), f.stem().string()) == names.end()) files.push_back(f);
    }
    std::vector<AtlasBuilder::Sprite> sprites;
    for (const fs::path& file : files) {
        auto image = file.extension() == ".svg" ? svg.render(file.string())
                                                : tools::support::PngFile::read(file.string());
        if (!image) fail("cannot read the picture " + file.string());
        sprites.push_back({file.stem().string(), std::move(*image)});
    }
    return sprites;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::vector<std::pair<std::string, std::string>> given;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            if (!folder.empty()) fail("one picture folder only");
            folder = arg;
            continue;
        }
        const std::string key = arg.substr(2);
        std::string value;
        if (takesValue(key)) {
            if (i + 1 >= argc) fail(arg + " wants a value");
            value = argv[++i];
        }
        given.emplace_back(key, value);
    }
    if (folder.empty())
        fail(
            "usage: atlas-pack [--atf FILE] [--xml FILE] [--png FILE] [--format F] [--mipmaps] [--padding N] "
            "[--trim] [--rotate] [--max-size N] [--rsvg PROGRAM] FOLDER");

    const fs::path recipe = fs::path(folder) / "atlas.txt";
    if (fs::exists(recipe)) {
        auto file = tools::support::RecipeFile::read(recipe.string());
        if (!file) fail("cannot read " + recipe.string());
        for (const auto& line : file->lines())
            if (line.key == "include")
                settings.includes.push_back(fs::path(folder) / line.value);
            else if (!apply(settings, line.key, line.value))
                fail(recipe.string() + ":" + std::to_string(line.number) + ": unknown setting \"" + line.key +
                     "\"");
    }
    for (const auto& [key, value] : given) {
        if (key == "atf")
            settings.atf = value;
        else if (key == "xml")
            settings.xml = value;
        else if (key == "png")
            settings.png = value;
        else if (key == "rsvg")
            settings.rsvg = value;
        else if (!apply(settings, key, value))
            fail("unknown option --" + key);
    }
    if (settings.atf.empty() && settings.xml.empty() && settings.png.empty())
        fail("nothing to write: give --atf, --xml or --png");

    auto built = AtlasBuilder::build(
        loadPictures(folder, settings.includes, tools::support::SvgRenderer(settings.rsvg)), settings.pack);
    if (auto* why = std::get_if<std::string>(&built)) fail(folder + ": " + *why);
    const auto& page = std::get<AtlasBuilder::Page>(built);

    if (!settings.atf.empty()) {
        std::vector<uint8_t> atf;
        try {
            atf = AtfWriter::encode(page.image.bytes(), page.image.width(), page.image.height(),
                                    settings.format, settings.mipmaps);
        } catch (const platform::lang::Error& e) {
            fail(e.message());
        }
        if (!tools::support::FileBytes::write(settings.atf, atf)) fail("cannot write " + settings.atf);
    }
    if (!settings.png.empty() &&
        !tools::support::FileBytes::write(settings.png, tools::support::PngFile::encode(page.image)))
        fail("cannot write " + settings.png);
    if (!settings.xml.empty()) {
        const std::string image =
            fs::path(!settings.atf.empty() ? settings.atf : settings.png).filename().string();
        if (!tools::support::FileBytes::writeText(settings.xml,
                                                  tools::support::AtlasXml::write(page.regions, image)))
            fail("cannot write " + settings.xml);
    }
    return 0;
}
