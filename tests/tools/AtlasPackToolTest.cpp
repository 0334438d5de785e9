/*
 * Runs the atlas-pack tool on folders of pictures built in a scratch folder. One test reads the
 * ATF, PNG and XML outputs back and unpacks regions from the page to see which source picture each
 * holds; the other checks that bad input gives a failing exit code and no output.
 */
#include "AtlasXmlReading.h"
#include "ToolRunning.h"

#include "platform/display3D/AtfReader.h"
#include "tools/support/FileBytes.h"
#include "tools/support/PngFile.h"

#include <gtest/gtest.h>

using platform::display3d::AtfReader;
using tools::support::FileBytes;
using tools::support::PngFile;
using tools::support::RgbaImage;

namespace {

// Leaves a one-pixel transparent border for trimming to remove. The red value tells pictures
// apart, while green and blue hold the position.
RgbaImage square(int w, int h, uint8_t red) {
    RgbaImage image(w, h);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = red, p[1] = static_cast<uint8_t>(x), p[2] = static_cast<uint8_t>(y), p[3] = 255;
        }
    return image;
}

} // namespace

TEST(AtlasPack, FolderOfPngAndSvgPicturesWithSettingsAndAnIncludedFolder) {
    tooltest::ScratchFolder dir;
    ASSERT_TRUE(FileBytes::write(dir / "shared/frame0000.png", PngFile::encode(square(40, 10, 10))));
    ASSERT_TRUE(FileBytes::write(dir / "shared/frame0001.png", PngFile::encode(square(40, 10, 20))));
    ASSERT_TRUE(FileBytes::writeText(dir / "shared/dot.svg",
                                     "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><circle "
                                     "cx='8' cy='8' r='6' fill='#f00'/></svg>"));
    // The atlas's own frame0001 replaces the shared one.
    ASSERT_TRUE(FileBytes::write(dir / "atlas/frame0001.png", PngFile::encode(square(40, 10, 99))));
    // The include path is relative to the atlas folder, so ../shared names its sibling.
    ASSERT_TRUE(FileBytes::writeText(
        dir / "atlas/atlas.txt", "format compressedAlpha\nmipmaps\ntrim\npadding 1\ninclude ../shared\n"));
    ASSERT_EQ(tooltest::runTool("atlas-pack", {"--atf", dir / "out/a.atf", "--xml", dir / "out/a.xml",
                                               "--png", dir / "out/a.png", dir / "atlas"}),
              0);

    const auto atf = AtfReader::read(*FileBytes::read(dir / "out/a.atf"));
    EXPECT_EQ(atf.format, platform::display3d::TextureFormat::CompressedAlpha);
    // More than one level shows that the mipmaps setting took effect.
    EXPECT_GT(atf.levels.size(), 1u);
    const auto page = PngFile::read(dir / "out/a.png");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), atf.width);
    EXPECT_EQ(page->height(), atf.height);

    const auto regions = tooltest::readAtlasXml(*FileBytes::readText(dir / "out/a.xml"));
    // Four picture files give three regions, as both frame0001 files share one name.
    ASSERT_EQ(regions.size(), 3u);
    const auto& replaced = regions.at("frame0001");
    EXPECT_TRUE(replaced.framed) << "trimmed: the pictures have a transparent border";
    // Trimming cuts the transparent first column, so the frame starts one pixel left of the stored
    // part and keeps the full width of 40.
    EXPECT_EQ(replaced.frameX, -1);
    EXPECT_EQ(replaced.frameWidth, 40);
    // Red 99 comes from the atlas's own picture; the shared one would give 20.
    EXPECT_EQ(tooltest::unpack(*page, replaced).pixel(5, 5)[0], 99);
    EXPECT_EQ(tooltest::unpack(*page, regions.at("frame0000")).pixel(5, 5)[0], 10);
    // The centre of the circle is opaque pure red, away from any softened edge.
    EXPECT_EQ(tooltest::unpack(*page, regions.at("dot")).argb(8, 8), 0xffff0000u);
}

// Each folder has one fault: an unknown setting, an SVG that does not parse, a picture 9 wide
// under a limit of 8, or no folder at all.
TEST(AtlasPack, BadSettingsAndPicturesFailWithoutOutput) {
    tooltest::ScratchFolder dir;
    ASSERT_TRUE(FileBytes::writeText(dir / "unknown/atlas.txt", "sharpen 3\n"));
    ASSERT_TRUE(FileBytes::write(dir / "unknown/a.png", PngFile::encode(square(4, 4, 1))));
    ASSERT_TRUE(FileBytes::writeText(dir / "broken/a.svg", "<svg this is not"));
    ASSERT_TRUE(FileBytes::writeText(dir / "big/atlas.txt", "max-size 8\n"));
    ASSERT_TRUE(FileBytes::write(dir / "big/a.png", PngFile::encode(square(9, 4, 1))));
    for (const char* folder : {"unknown", "broken", "big", "missing"}) {
        SCOPED_TRACE(folder);
        EXPECT_NE(tooltest::runTool("atlas-pack",
                                    {"--atf", dir / "out.atf", "--xml", dir / "out.xml", dir / folder}),
                  0);
        // All folders share the same output paths, so a file written for one would also fail the
        // checks of those after it.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.atf"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.xml"));
    }
}
