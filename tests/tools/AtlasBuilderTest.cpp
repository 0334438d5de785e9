/*
 * Packs generated pictures into one atlas page with AtlasBuilder and checks the result from both
 * sides. Geometry tests look at the regions' bounds, spacing, frames and page size; the round-trip
 * test writes the regions as XML, reads them back and cuts each picture out of the page again. A
 * build returns either a page or a message, so the tests check or pick the variant's alternative
 * before they use it. The last test covers RgbaImage's colour bleeding on its own.
 */
#include "AtlasXmlReading.h"

#include "tools/support/AtlasBuilder.h"
#include "tools/support/AtlasXml.h"
#include "tools/support/RectPacker.h"

#include <gtest/gtest.h>

#include <bit>

using tools::support::AtlasBuilder;
using tools::support::RgbaImage;

namespace {

// A picture whose every visible pixel is unique (its position and a tag), with
// `margin` transparent pixels around the drawing so trimming has work to do.
RgbaImage picture(int w, int h, uint8_t tag, int margin = 0) {
    RgbaImage image(w, h);
    // A picture no larger than twice its margin on either side never enters the loops and stays
    // fully transparent: with w = 5 and margin 3, x would run from 3 to below 2.
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = tag;
            // Alpha stays within 128 to 255, so a drawn pixel is never taken for an invisible one;
            // x + y = 130 gives 128 + 2 = 130.
            p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
        }
    return image;
}

// Visible pixels equal; invisible ones only need to stay invisible (their colour
// is bled from the neighbours).
::testing::AssertionResult sameVisiblePixels(const RgbaImage& actual, const RgbaImage& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const bool shown = expected.pixel(x, y)[3] != 0;
            // Where the expected pixel is visible, all four channels must match; elsewhere only
            // the actual alpha is compared, and it must be 0.
            if (shown ? actual.argb(x, y) != expected.argb(x, y) : actual.pixel(x, y)[3] != 0)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

std::vector<AtlasBuilder::Sprite> mixedSprites() {
    // Tall, wide, square, tiny and trimmed pictures; a fixed pseudo-random set.
    std::vector<AtlasBuilder::Sprite> sprites;
    uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same everywhere. The
        // shift drops the low bits, which repeat soonest in such a generator. The first call turns
        // 12345 into 3554416254; shifted that is 13884438, whose remainder by 120 is 78, so
        // next(1, 120) gives 79.
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int i = 0; i < 40; ++i) {
        // Initialisers in one declaration run left to right, so the width takes the earlier
        // number; as two arguments of one call their order would be open.
        const int w = next(1, 120), h = next(1, 120);
        sprites.push_back(
            {"pic" + std::to_string(i), picture(w, h, static_cast<uint8_t>(i), i % 3 == 0 ? 3 : 0)});
    }
    // Two long, thin pictures, one lying and one standing, join the mix under fixed names.
    sprites.push_back({"wide", picture(300, 8, 200)});
    sprites.push_back({"tall", picture(9, 260, 201, 2)});
    return sprites;
}

} // namespace

TEST(AtlasBuilder, PlacesRegionsWithoutOverlapOnAPowerOfTwoPage) {
    for (bool rotate : {false, true})
        for (int padding : {0, 1, 2}) {
            SCOPED_TRACE(std::string(rotate ? "rotate" : "no rotation") + ", padding " +
                         std::to_string(padding));
            AtlasBuilder::Options options;
            options.rotate = rotate;
            options.trim = true;
            options.padding = padding;
            auto built = AtlasBuilder::build(mixedSprites(), options);
            // On failure the variant holds the builder's message, which is printed here.
            ASSERT_TRUE(std::holds_alternative<AtlasBuilder::Page>(built)) << std::get<std::string>(built);
            const auto& page = std::get<AtlasBuilder::Page>(built);
            EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(page.image.width())));
            EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(page.image.height())));
            EXPECT_LE(page.image.width(), 2048);
            const auto& rs = page.regions;
            for (size_t i = 0; i < rs.size(); ++i) {
                EXPECT_GE(rs[i].x, 0);
                EXPECT_GE(rs[i].y, 0);
                EXPECT_LE(rs[i].x + rs[i].width, page.image.width());
                EXPECT_LE(rs[i].y + rs[i].height, page.image.height());
                // Starting at i + 1 visits each pair once and never compares a region with itself.
                for (size_t j = i + 1; j < rs.size(); ++j) {
                    // Apart by at least the padding on one axis.
                    const bool apart = rs[i].x + rs[i].width + padding <= rs[j].x ||
                                       rs[j].x + rs[j].width + padding <= rs[i].x ||
                                       rs[i].y + rs[i].height + padding <= rs[j].y ||
                                       rs[j].y + rs[j].height + padding <= rs[i].y;
                    EXPECT_TRUE(apart) << rs[i].name << " and " << rs[j].name;
                }
            }
        }
}

// A full round trip: build, write the XML, read it as the atlas does, then unpack. Every
// combination of rotation and trimming must return the same pictures.
TEST(AtlasBuilder, XmlAndPageGiveBackEveryPictureThroughRotationAndTrim) {
    for (bool rotate : {false, true})
        for (bool trim : {false, true}) {
            SCOPED_TRACE(std::string(rotate ? "rotate" : "upright") + (trim ? ", trimmed" : ""));
            AtlasBuilder::Options options;
            options.rotate = rotate;
            options.trim = trim;
            const auto sprites = mixedSprites();
            auto built = AtlasBuilder::build(sprites, options);
            ASSERT_TRUE(std::holds_alternative<AtlasBuilder::Page>(built));
            const auto& page = std::get<AtlasBuilder::Page>(built);
            const auto regions =
                tooltest::readAtlasXml(tools::support::AtlasXml::write(page.regions, "atlas.atf"));
            ASSERT_EQ(regions.size(), sprites.size());
            bool anyRotated = false, anyFramed = false;
            for (const auto& sprite : sprites) {
                SCOPED_TRACE(sprite.name);
                ASSERT_EQ(regions.count(sprite.name), 1u);
                const auto& r = regions.at(sprite.name);
                // Gathered over all sprites, so that the checks after the loop can tell whether
                // rotation and trimming took place at all; otherwise the round trip could pass
                // without exercising them.
                anyRotated = anyRotated || r.rotated;
                anyFramed = anyFramed || r.framed;
                EXPECT_TRUE(sameVisiblePixels(tooltest::unpack(page.image, r), sprite.image));
            }
            EXPECT_EQ(anyRotated, rotate) << "the mix has pictures that pack better turned";
            // The mix has pictures with transparent margins, so trimming must yield at least one
            // frame, and without trimming there must be none.
            EXPECT_EQ(anyFramed, trim);
        }
}

TEST(AtlasBuilder, TrimmedRegionRecordsItsFrame) {
    // A 10 x 8 picture drawn only in the 4 x 3 box at (5, 2).
    RgbaImage image(10, 8);
    for (int y = 2; y < 5; ++y)
        for (int x = 5; x < 9; ++x)
            image.pixel(x, y)[3] = 255;
    AtlasBuilder::Options options;
    options.trim = true;
    auto page = std::get<AtlasBuilder::Page>(AtlasBuilder::build({{"dot", image}}, options));
    const auto r = page.regions.at(0);
    EXPECT_EQ(r.width, 4);
    EXPECT_EQ(r.height, 3);
    EXPECT_TRUE(r.trimmed);
    // The frame's origin is given relative to the stored part, hence negative: the drawing starts
    // 5 right and 2 down in the picture, so the whole picture starts at (-5, -2).
    EXPECT_EQ(r.frameX, -5);
    EXPECT_EQ(r.frameY, -2);
    EXPECT_EQ(r.frameWidth, 10);
    EXPECT_EQ(r.frameHeight, 8);
    EXPECT_EQ(page.image.width(), 4);
    // The height of 3 is rounded up to the next power of two; the width of 4 already is one.
    EXPECT_EQ(page.image.height(), 4);
    // Fully transparent pictures keep one pixel.
    auto empty = std::get<AtlasBuilder::Page>(AtlasBuilder::build({{"none", RgbaImage(6, 6)}}, options));
    EXPECT_EQ(empty.regions.at(0).width, 1);
    EXPECT_EQ(empty.regions.at(0).frameWidth, 6);
}

TEST(AtlasBuilder, SameInputSamePageAndXml) {
    AtlasBuilder::Options options;
    options.rotate = options.trim = true;
    auto sprites = mixedSprites();
    auto a = std::get<AtlasBuilder::Page>(AtlasBuilder::build(sprites, options));
    // Names travel with their pictures, so reversing changes only the order and not the set.
    std::reverse(sprites.begin(), sprites.end()); // the order pictures arrive in does not matter
    auto b = std::get<AtlasBuilder::Page>(AtlasBuilder::build(sprites, options));
    EXPECT_TRUE(a.image == b.image);
    EXPECT_EQ(tools::support::AtlasXml::write(a.regions, "p"),
              tools::support::AtlasXml::write(b.regions, "p"));
}

TEST(AtlasBuilder, RefusesWhatCannotBeOnePage) {
    AtlasBuilder::Options options;
    // A small limit lets small pictures break it: 65 is one pixel over, and two 60-pixel squares
    // need 120 along one axis.
    options.maxSide = 64;
    const struct {
        std::vector<AtlasBuilder::Sprite> sprites;
        const char* message;
    } cases[] = {
        {{{"a", picture(4, 4, 1)}, {"a", picture(2, 2, 2)}}, "two pictures are named \"a\""},
        {{{"", picture(4, 4, 1)}}, "a picture has no name"},
        {{{"big", picture(65, 4, 1)}}, "picture \"big\" is larger than 64 pixels"},
        {{{"a", picture(60, 60, 1)}, {"b", picture(60, 60, 2)}},
         "the pictures do not fit on a page of 64 x 64 pixels"},
    };
    for (const auto& c : cases) {
        auto built = AtlasBuilder::build(c.sprites, options);
        ASSERT_TRUE(std::holds_alternative<std::string>(built)) << c.message;
        EXPECT_EQ(std::get<std::string>(built), c.message);
    }
}

TEST(AtlasBuilder, PageIsTheSmallestThatHoldsThePictures) {
    // 30 x 30 pictures 2 apart: four fill 64 x 64 (the padding is not needed at
    // the page's edges), a fifth needs 128 x 64.
    std::vector<AtlasBuilder::Sprite> sprites;
    for (int i = 0; i < 5; ++i)
        sprites.push_back({"p" + std::to_string(i), picture(30, 30, static_cast<uint8_t>(i))});
    // Default options apply. Two pictures and a gap take 30 + 2 + 30 = 62 pixels, so a 64-pixel
    // side holds two; a third would end at 94, which calls for 128.
    auto five = std::get<AtlasBuilder::Page>(AtlasBuilder::build(sprites, {}));
    EXPECT_EQ(five.image.width(), 128);
    EXPECT_EQ(five.image.height(), 64);
    sprites.pop_back();
    auto four = std::get<AtlasBuilder::Page>(AtlasBuilder::build(sprites, {}));
    EXPECT_EQ(four.image.width(), 64);
    EXPECT_EQ(four.image.height(), 64);
}

TEST(RgbaImage, BleedGivesInvisibleNeighboursTheDrawingsColour) {
    RgbaImage image(5, 1);
    uint8_t* p = image.pixel(0, 0);
    p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    image.bleedColours(2);
    // The value is 0xAARRGGBB: 200, 100 and 50 are c8, 64 and 32 in hex, under an alpha of 0.
    EXPECT_EQ(image.argb(1, 0), 0x00c86432u) << "coloured, still invisible";
    EXPECT_EQ(image.argb(2, 0), 0x00c86432u);
    // This pixel lies three away from the drawn one, and the bleed was asked to reach two.
    EXPECT_EQ(image.argb(3, 0), 0u) << "beyond the reach";
}
