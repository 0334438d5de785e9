/*
 * Checks how a SubTexture converts texture coordinates, sizes and vertex corners from its own
 * region to the root texture. Most cases build a region over a root that has no GPU texture, pass
 * coordinates through map(), and compare the result with fractions worked out by hand. The later
 * cases cover the argument checks of the two adjust methods, who disposes a shared parent, and
 * which properties come from the root. The tests share no state, and only the disposal case needs
 * a Scene with a live context.
 */
#include "TextureTestKit.h"

#include "platform/lang/Error.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/utils/VertexData.h"

using platform::geom::Rectangle;
using scene::textures::ConcreteTexture;
using scene::textures::SubTexture;
using scene::textures::Texture;
using scene::textures::TexturePtr;

namespace {

// A root without a GPU texture: enough for the geometry.
TexturePtr root(int w, int h, double scale = 1) {
    return std::make_shared<ConcreteTexture>(nullptr, "bgra", w, h, false, true, false, scale);
}

// adjustTexCoords rewrites its list in place, so the pair goes in as a list of two numbers and is
// read back from the same list.
std::pair<double, double> map(Texture& texture, double u, double v) {
    std::vector<double> uv = {u, v};
    texture.adjustTexCoords(uv);
    return {uv[0], uv[1]};
}

// Each row is {u, v, expected u, expected v}. The failure message prints the input pair, because
// one call checks several rows.
void expectMaps(Texture& texture, std::initializer_list<std::array<double, 4>> cases) {
    for (const auto& c : cases) {
        const auto [u, v] = map(texture, c[0], c[1]);
        EXPECT_NEAR(u, c[2], 1e-12) << "(" << c[0] << ", " << c[1] << ")";
        EXPECT_NEAR(v, c[3], 1e-12) << "(" << c[0] << ", " << c[1] << ")";
    }
}

} // namespace

TEST(SubTexture, RegionMapsIntoTheParent) {
    // The region starts at 32/128 = 0.25 and 16/64 = 0.25, and ends at (32 + 64)/128 = 0.75 and
    // (16 + 32)/64 = 0.75.
    SubTexture sub(root(128, 64), Rectangle(32, 16, 64, 32));
    EXPECT_EQ(sub.width(), 64);
    EXPECT_EQ(sub.height(), 32);
    expectMaps(sub, {{0, 0, 0.25, 0.25}, {1, 1, 0.75, 0.75}});
}

TEST(SubTexture, RotatedRegion) {
    // The final true marks the region as rotated, so its 30 x 40 pixels are reported as 40 wide
    // and 30 high.
    SubTexture sub(root(100, 100), Rectangle(10, 20, 30, 40), false, std::nullopt, true);
    EXPECT_EQ(sub.width(), 40);
    EXPECT_EQ(sub.height(), 30);
    // Rotation swaps the axes: u runs down the parent, 0.2 + 0.4u, and v runs leftwards from the
    // right edge, 0.4 - 0.3v. So (1, 0) lands on (0.4, 0.6).
    expectMaps(sub, {{0, 0, 0.4, 0.2}, {1, 0, 0.4, 0.6}, {0, 1, 0.1, 0.2}, {1, 1, 0.1, 0.6}});
    // The clipping keeps the unrotated rectangle as fractions of the parent, so its width stays
    // 30/100 although width() reports 40.
    const Rectangle clip = sub.clipping();
    EXPECT_NEAR(clip.x, 0.1, 1e-12);
    EXPECT_NEAR(clip.y, 0.2, 1e-12);
    EXPECT_NEAR(clip.width, 0.3, 1e-12);
    EXPECT_NEAR(clip.height, 0.4, 1e-12);
}

TEST(SubTexture, NestedRegionsMapIntoTheRoot) {
    auto outer = std::make_shared<SubTexture>(root(100, 100), Rectangle(0, 0, 50, 50));
    // The inner region covers 0.5 to 1 of the outer one, which covers 0 to 0.5 of the root, so the
    // product is 0.25 to 0.5.
    SubTexture inner(outer, Rectangle(25, 25, 25, 25));
    expectMaps(inner, {{0, 0, 0.25, 0.25}, {1, 1, 0.5, 0.5}});
    EXPECT_EQ(inner.root(), outer->root());
}

TEST(SubTexture, NullRegionIsTheWholeParent) {
    // 64 x 32 pixels at scale 2 are 32 x 16 points, and the SubTexture reports points.
    auto parent = root(64, 32, 2);
    SubTexture sub(parent, std::nullopt);
    EXPECT_EQ(sub.width(), 32);
    EXPECT_EQ(sub.height(), 16);
    EXPECT_EQ(sub.scale(), 2);
    expectMaps(sub, {{0, 0, 0, 0}, {0.3, 0.7, 0.3, 0.7}, {1, 1, 1, 1}});
}

TEST(SubTexture, NativeSizeUsesTheParentScale) {
    // Regions are given in points, so the native size multiplies by the parent's scale: 50 * 2 =
    // 100 and 20 * 2 = 40.
    SubTexture sub(root(200, 200, 2), Rectangle(0, 0, 50, 20));
    EXPECT_EQ(sub.nativeWidth(), 100);
    EXPECT_EQ(sub.nativeHeight(), 40);
}

TEST(SubTexture, FrameMovesQuadCorners) {
    // The frame is 40 x 50 and the region sits 2 right and 3 down inside it. The quad's far corner
    // therefore moves from (40, 50) to (2 + 36, 3 + 44) = (38, 47).
    SubTexture sub(root(100, 100), Rectangle(0, 0, 36, 44), false, Rectangle(-2, -3, 40, 50));
    scene::utils::VertexData quad(4);
    quad.setPosition(0, 0, 0);
    quad.setPosition(1, 40, 0);
    quad.setPosition(2, 0, 50);
    quad.setPosition(3, 40, 50);
    sub.adjustVertexData(quad, 0, 4);
    const double expected[4][2] = {{2, 3}, {38, 3}, {2, 47}, {38, 47}};
    for (int i = 0; i < 4; ++i) {
        // A vertex takes 8 numbers in the raw data, with the position in the first two and the
        // texture coordinates at offsets 6 and 7.
        EXPECT_DOUBLE_EQ(quad.rawData()[i * 8], expected[i][0]);
        EXPECT_DOUBLE_EQ(quad.rawData()[i * 8 + 1], expected[i][1]);
    }
}

TEST(SubTexture, FrameNeedsQuads) {
    SubTexture framed(root(100, 100), Rectangle(0, 0, 36, 44), false, Rectangle(-2, -3, 40, 50));
    scene::utils::VertexData six(6);
    try {
        framed.adjustVertexData(six, 0, 6);
        // FAIL returns from the test, so the unframed half below runs only when the framed call
        // has thrown.
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Textures with a frame can only be used on quads");
    }
    // Without a frame six vertices are accepted, and vertex 5 is converted from 1 to 0.5 by the
    // half-size region.
    SubTexture plain(root(100, 100), Rectangle(0, 0, 50, 50));
    six.setTexCoords(5, 1, 1);
    plain.adjustVertexData(six, 0, 6);
    EXPECT_DOUBLE_EQ(six.rawData()[5 * 8 + 6], 0.5);
}

TEST(SubTexture, PairCountsAndBounds) {
    SubTexture half(root(100, 100), Rectangle(0, 0, 50, 50));
    struct Case {
        int start, stride, count;
        int converted; // pairs from `start`, one every stride + 2 numbers
    };
    // A count of -1 means up to the end of the list. With stride 2 a pair starts every 4 numbers,
    // so 8 numbers give pairs at 0 and 4. Starting exactly at the end converts nothing and is no
    // error.
    const Case cases[] = {{0, 0, -1, 4}, {2, 0, -1, 3}, {0, 2, -1, 2}, {1, 0, 2, 2}, {8, 0, -1, 0}};
    for (const Case& c : cases) {
        std::vector<double> list(8, 1.0);
        half.adjustTexCoords(list, c.start, c.stride, c.count);
        int changed = 0;
        for (double x : list)
            changed += x == 0.5;
        EXPECT_EQ(changed, 2 * c.converted) << c.start << "/" << c.stride << "/" << c.count;
    }
    // Pairs past the end are refused before anything is written.
    for (auto [start, count] : {std::pair{0, 5}, {7, -1}, {-2, 1}, {6, 2}}) {
        // Five pairs need 10 numbers, a start of 7 leaves half a pair, and two pairs from 6 would
        // end at 10.
        std::vector<double> list(8, 1.0);
        EXPECT_THROW(half.adjustTexCoords(list, start, 0, count), platform::lang::RangeError);
        EXPECT_EQ(list, std::vector<double>(8, 1.0));
    }
}

TEST(SubTexture, DisposesItsParentOnlyWhenOwningIt) {
    texturetest::Scene scene;
    // These roots need a real GPU texture, since its disposed flag is what the test observes.
    auto make = [&] {
        return std::make_shared<ConcreteTexture>(scene.context().createTexture(4, 4, "bgra", false), "bgra",
                                                 4, 4, false, true);
    };
    auto kept = make();
    SubTexture borrowing(kept, std::nullopt);
    borrowing.dispose();
    EXPECT_FALSE(kept->base()->disposed());

    auto owned = make();
    SubTexture owning(owned, std::nullopt, true);
    owning.dispose();
    EXPECT_TRUE(owned->base()->disposed());
}

TEST(SubTexture, PassesTheRootsPropertiesThrough) {
    auto parent =
        std::make_shared<ConcreteTexture>(nullptr, "compressedAlpha", 64, 64, true, false, false, 2, true);
    // Two nested regions show that the properties and the root are found through more than one
    // parent.
    SubTexture sub(std::make_shared<SubTexture>(parent, Rectangle(0, 0, 16, 16)), std::nullopt);
    EXPECT_EQ(sub.format(), "compressedAlpha");
    EXPECT_TRUE(sub.mipMapping());
    EXPECT_FALSE(sub.premultipliedAlpha());
    EXPECT_TRUE(sub.repeat());
    EXPECT_EQ(sub.root(), parent.get());
    // Comparing addresses shows that base() hands out the root's own member by reference, not a
    // copy.
    EXPECT_EQ(&sub.base(), &parent->base());
}
