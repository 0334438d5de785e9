/*
 * Checks how a texture is cut into nine pieces around an inner grid rectangle. The helpers turn a
 * piece's region and frame into text, so a mismatch prints both rectangles. The tests go from a
 * trimmed texture, where outer pieces carry part of the empty border, to an untrimmed one, a
 * scaled one and grids that must be refused.
 */
#include "ui/textures/Scale9Textures.h"

#include "platform/lang/Error.h"
#include "scene/RenderTestKit.h"
#include "scene/textures/SubTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::geom::Rectangle;
using platform::lang::ArgumentError;
using scene::textures::SubTexture;
using ui::textures::Scale9Textures;

std::string regionOf(const scene::textures::TexturePtr& piece) {
    auto sub = std::dynamic_pointer_cast<SubTexture>(piece);
    const Rectangle clip = sub->clipping();
    // Multiplying by the parent's size brings the clipping back to texture units: a width kept as
    // 8/30 becomes 8 again.
    const double w = sub->parent()->width(), h = sub->parent()->height();
    // The clipping is kept in unit coordinates; the noise of the division goes.
    auto near = [](double v) { return std::round(v * 1e6) / 1e6; };
    return Rectangle(near(clip.x * w), near(clip.y * h), near(clip.width * w), near(clip.height * h))
        .toString();
}

std::string frameOf(const scene::textures::TexturePtr& piece) {
    return piece->frame() ? piece->frame()->toString() : "none";
}

class Scale9TexturesTest : public testing::Test {
  protected:
    // Declared before the texture, so the driver is in place when the texture is made and outlives
    // it.
    scene_test::RecordingDriver driver;
    scene::textures::TexturePtr texture = scene_test::solidTexture(30, 30);
};

TEST_F(Scale9TexturesTest, PiecesOfATrimmedTextureKeepTheirShareOfTheFrame) {
    // The frame of 34 by 36 around the 30 by 30 texture leaves an empty border of 2 on the left
    // and right and of 3 at the top and bottom.
    auto trimmed = scene::textures::Texture::fromTexture(texture, std::nullopt, Rectangle(-2, -3, 34, 36));
    // The grid counts in frame coordinates, giving columns of 10, 14 and 10 and rows of 10, 16 and
    // 10. The border takes its part from the outer ones, so the left column covers 10 - 2 = 8 of
    // the texture and the top row 10 - 3 = 7.
    const Rectangle grid(10, 10, 14, 16);
    Scale9Textures t(trimmed, &grid);
    struct Case {
        const char* name;
        const scene::textures::TexturePtr& piece;
        Rectangle region;
        const char* frame;
    };
    // A negative frame offset puts the border before the image, as on the left and top. On the
    // right and bottom the offset is 0 and the frame is merely larger than the region. The middle
    // piece touches no border and has no frame.
    const Case cases[] = {
        {"top left", t.topLeft(), {0, 0, 8, 7}, "(x=-2, y=-3, w=10, h=10)"},
        {"top centre", t.topCenter(), {8, 0, 14, 7}, "(x=0, y=-3, w=14, h=10)"},
        {"top right", t.topRight(), {22, 0, 8, 7}, "(x=0, y=-3, w=10, h=10)"},
        {"middle left", t.middleLeft(), {0, 7, 8, 16}, "(x=-2, y=0, w=10, h=16)"},
        {"middle centre", t.middleCenter(), {8, 7, 14, 16}, "none"},
        {"middle right", t.middleRight(), {22, 7, 8, 16}, "(x=0, y=0, w=10, h=16)"},
        {"bottom left", t.bottomLeft(), {0, 23, 8, 7}, "(x=-2, y=0, w=10, h=10)"},
        {"bottom centre", t.bottomCenter(), {8, 23, 14, 7}, "(x=0, y=0, w=14, h=10)"},
        {"bottom right", t.bottomRight(), {22, 23, 8, 7}, "(x=0, y=0, w=10, h=10)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regionOf(c.piece), c.region.toString()) << c.name;
        EXPECT_EQ(frameOf(c.piece), c.frame) << c.name;
    }
}

TEST_F(Scale9TexturesTest, AnUntrimmedTextureGivesPiecesWithoutFrames) {
    const Rectangle grid(10, 10, 10, 10);
    Scale9Textures t(texture, &grid);
    EXPECT_EQ(regionOf(t.bottomRight()), Rectangle(20, 20, 10, 10).toString());
    EXPECT_EQ(t.topLeft()->frame(), nullptr);
    EXPECT_EQ(t.bottomRight()->frame(), nullptr);
}

TEST_F(Scale9TexturesTest, TheGridIsKeptInPointsOfAScaledTexture) {
    // 64 pixels at scale 2 are 32 points, so the grid given in pixels is halved from (20, 20, 24,
    // 24) to (10, 10, 12, 12).
    auto bitmap = std::make_shared<platform::display::BitmapData>(64, 64, true, 0xFFFFFFFF);
    auto doubled = scene::textures::Texture::fromBitmapData(bitmap, false, false, 2);
    const Rectangle grid(20, 20, 24, 24);
    Scale9Textures t(doubled, &grid);
    EXPECT_EQ(t.scale9Grid().toString(), Rectangle(10, 10, 12, 12).toString());
    EXPECT_EQ(grid.x, 20); // the caller's rectangle is untouched
}

TEST_F(Scale9TexturesTest, GridsWithoutAreaOrReachingPastTheFrameAreRefused) {
    struct Case {
        Rectangle grid;
        const char* message;
    };
    // NaN is refused like a width of 0, and a negative height like a height of 0. The last two
    // grids have an area but end at 1 + 30 = 31, past the frame's 30.
    const Case cases[] = {
        {{10, 10, 0, 10}, Scale9Textures::ZERO_WIDTH_ERROR},
        {{10, 10, std::numeric_limits<double>::quiet_NaN(), 10}, Scale9Textures::ZERO_WIDTH_ERROR},
        {{10, 10, 10, -1}, Scale9Textures::ZERO_HEIGHT_ERROR},
        {{1, 0, 30, 30}, Scale9Textures::SUM_X_REGIONS_ERROR},
        {{0, 1, 30, 30}, Scale9Textures::SUM_Y_REGIONS_ERROR},
    };
    for (const Case& c : cases) {
        try {
            Scale9Textures t(texture, &c.grid);
            ADD_FAILURE() << c.grid.toString();
        } catch (const ArgumentError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A grid that ends exactly at the frame, 0 + 30 = 30, is still allowed, although it leaves
    // nothing for the outer pieces.
    const Rectangle whole(0, 0, 30, 30);
    EXPECT_NO_THROW(Scale9Textures(texture, &whole));
    // A missing grid or texture raises TypeError, not the ArgumentError used for a bad rectangle.
    EXPECT_THROW(Scale9Textures(texture, nullptr), platform::lang::TypeError);
    EXPECT_THROW(Scale9Textures(nullptr, &whole), platform::lang::TypeError);
}

} // namespace
