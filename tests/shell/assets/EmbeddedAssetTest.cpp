/*
 * Checks the table that ties class names to bundled files: a name yields one shared class, and
 * making an instance reads its file from the application directory. From there the cases follow
 * the results outward, into a bitmap, a version string, a registered font and the region list of
 * an atlas. The application directory is process-wide state, so the fixture points it at the built
 * bundle, and the missing-file case swaps it in the middle of a test.
 */
#include "shell/assets/EmbeddedAsset.h"

#include "TextureAtlas1Regions.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "shell/SingletonReset.h"
#include "shell/Version.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <map>

using platform::filesystem::File;
using shell::assets::EmbeddedAsset;

namespace {

class EmbeddedAssetTest : public testing::Test {
  protected:
    EmbeddedAssetTest() { File::setApplicationDirectory(LAB_BUNDLE_DIR); }
    // The singletons and the application directory both outlive the test object, so both are put
    // back here for whatever runs next in the same process.
    ~EmbeddedAssetTest() override {
        shell::SingletonReset::resetAll();
        File::setApplicationDirectory(File::defaultApplicationDirectory());
    }
};

// Copies the bytes as they are, without decoding, so the string keeps the encoding of the file.
std::string textOf(const std::shared_ptr<platform::utils::ByteArray>& bytes) {
    return std::string(bytes->data().begin(), bytes->data().end());
}

} // namespace

TEST_F(EmbeddedAssetTest, EveryClassOfTheTableIsInTheBundle) {
    for (const std::string& name : EmbeddedAsset::classNames()) {
        const auto assetClass = EmbeddedAsset::get(name);
        EXPECT_EQ(assetClass, EmbeddedAsset::get(name)) << "one class per name";
        EXPECT_EQ(assetClass->name(), name);
        // A listed name whose file is absent makes this throw IOError, which ends the test at that
        // name.
        const auto instance = assetClass->newInstance();
        EXPECT_FALSE(instance.isNull()) << name;
    }
    EXPECT_EQ(EmbeddedAsset::fileOf("SystemFont_fnt"), "fonts/SystemFont.fnt");
    EXPECT_THROW(EmbeddedAsset::get("Nothing_png"), platform::lang::ArgumentError);

    // Each instance is fresh; a picture class decodes into a bitmap.
    EXPECT_NE(EmbeddedAsset::bytesOf("texture_atlas1_xml"), EmbeddedAsset::bytesOf("texture_atlas1_xml"));
    const auto page =
        EmbeddedAsset::get("SystemFont_0_png")->newInstance().asNative<platform::display::Bitmap>();
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->bitmapData()->width(), 0);
    // MatchesRegex has to match the whole string: 1.20.3 passes, while 1.20 or a trailing line
    // break fails.
    EXPECT_THAT(shell::Version::getVersion(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
}

TEST_F(EmbeddedAssetTest, AMissingFileIsAnErrorNamingClassAndFile) {
    // The folder exists but holds nothing, so the names are still known to the table while their
    // files cannot be opened.
    test::TempFolder empty;
    File::setApplicationDirectory(empty.path());
    for (const char* name : {"version_dat", "SystemFont_0_png", "NoteFont"}) {
        try {
            EmbeddedAsset::get(name)->newInstance();
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the whole test.
            ADD_FAILURE() << name;
        } catch (const platform::lang::IOError& e) {
            EXPECT_THAT(e.message(), testing::HasSubstr(name));
            EXPECT_THAT(e.message(), testing::HasSubstr(EmbeddedAsset::fileOf(name)));
        }
    }
    EXPECT_THROW(shell::Version::getVersion(), platform::lang::IOError);
    // Put back here and not left to the destructor, because the last check needs the real bundle
    // after a failed read.
    File::setApplicationDirectory(LAB_BUNDLE_DIR);
    EXPECT_FALSE(shell::Version::getVersion().empty()) << "the next call tries again";
}

TEST_F(EmbeddedAssetTest, NoteFontRegistersAFamilyOfItsOwnThatTextFindsByName) {
    const auto font = EmbeddedAsset::get("NoteFont")->newInstance().asNative<platform::text::Font>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontName(), "NoteFont");
    EXPECT_EQ(font->fontType(), "embedded");
    platform::text::Font::registerFont(*font);
    // A second registration of the same font has to be accepted and must not disturb the lookup by
    // name below.
    platform::text::Font::registerFont(*font);

    // Text asking for the family is laid out with the note font's own digits,
    // not with the default face it would fall back to.
    const auto widthIn = [](const char* family) {
        // A new field for each measurement keeps formats from carrying over; with the same text
        // and size, only the family can change the width.
        platform::text::TextField field;
        field.setDefaultTextFormat(platform::text::TextFormat(std::string(family), 30.0));
        field.setText("0123456789.");
        return field.textWidth();
    };
    EXPECT_GT(widthIn("NoteFont"), 0);
    EXPECT_NE(widthIn("NoteFont"), widthIn("Verdana"));
}

TEST_F(EmbeddedAssetTest, StartUpAtlasXmlNamesEveryRegionTheProgramTakes) {
    const auto xml = platform::lang::XML::parse(textOf(EmbeddedAsset::bytesOf("texture_atlas1_xml")));
    std::map<std::string, std::pair<double, double>> regions;
    const auto subTextures = xml->child("SubTexture");
    for (int i = 0; i < subTextures->length(); ++i) {
        const auto node = subTextures->at(i);
        // If a name occurred twice, the later entry would overwrite the earlier one.
        regions[node->attribute("name")->toString()] = {std::stod(node->attribute("width")->toString()),
                                                        std::stod(node->attribute("height")->toString())};
    }
    for (const char* name : resourcetest::textureAtlas1Regions())
        EXPECT_TRUE(regions.contains(name)) << "missing region " << name;

    // Sizes the code relies on.
    struct Size {
        const char* name;
        double width, height;
    };
    for (const Size& s :
         {Size{"tool_set_pop (2)", 460, 225}, Size{"toolset_pop_small", 270, 135}, Size{"line", 850, 2}}) {
        ASSERT_TRUE(regions.contains(s.name)) << s.name;
        EXPECT_EQ(regions[s.name], std::make_pair(s.width, s.height)) << s.name;
    }
    // For a missing name operator[] inserts a pair of zeros, so an absent title_bg fails here as 0
    // against 112.
    EXPECT_EQ(regions["title_bg"].second, 112) << "the header height follows it";
}
