/*
 * Covers the small helpers around textures: rounding up to a power of two, the TextureOptions
 * values, and the names of the smoothing modes. Only the options case needs a Scene, because an
 * unusable scale is replaced by the current driver's factor.
 */
#include "TextureTestKit.h"

#include <cmath>

#include "scene/textures/TextureOptions.h"
#include "scene/textures/TextureSmoothing.h"
#include "scene/utils/GetNextPowerOfTwo.h"

using scene::textures::TextureOptions;
using scene::textures::TextureSmoothing;

TEST(Texture, NextPowerOfTwo) {
    // Zero and negative input give 1. The result stops at 2^30, since the next power, 2^31, does
    // not fit into a signed 32-bit int.
    const std::pair<int, int> cases[] = {{0, 1},
                                         {-5, 1},
                                         {1, 1},
                                         {2, 2},
                                         {3, 4},
                                         {64, 64},
                                         {65, 128},
                                         {1024, 1024},
                                         {1025, 2048},
                                         {1 << 30, 1 << 30},
                                         {(1 << 30) + 1, 1 << 30}};
    for (auto [in, out] : cases)
        EXPECT_EQ(scene::utils::getNextPowerOfTwo(in), out) << in;
}

TEST(Texture, OptionsKeepTheirScaleUntilItIsSet) {
    texturetest::Scene scene;
    scene.driver->setViewPort({0, 0, 800, 600}); // twice the stage: 2 pixels a point
    TextureOptions options(-1, true, "compressed", true);
    // The constructor stores the scale as given; only the setter replaces it.
    EXPECT_EQ(options.scale(), -1);
    // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through.
    for (double bad : {-1.0, 0.0, std::nan("")}) {
        options.setScale(bad);
        EXPECT_EQ(options.scale(), 2);
    }
    options.setOptimizeForRenderToTexture(true);
    options.setScale(0.5);
    // The clone must carry all five settings, each of which differs here from a fresh default or
    // was set by hand.
    const TextureOptions copy = options.clone();
    EXPECT_EQ(copy.scale(), 0.5);
    EXPECT_TRUE(copy.mipMapping());
    EXPECT_EQ(copy.format(), "compressed");
    EXPECT_TRUE(copy.repeat());
    EXPECT_TRUE(copy.optimizeForRenderToTexture());
}

TEST(Texture, SmoothingNamesAreCaseSensitive) {
    EXPECT_TRUE(TextureSmoothing::isValid("bilinear"));
    EXPECT_TRUE(TextureSmoothing::isValid("none"));
    EXPECT_TRUE(TextureSmoothing::isValid("trilinear"));
    EXPECT_FALSE(TextureSmoothing::isValid("Bilinear"));
    EXPECT_FALSE(TextureSmoothing::isValid(""));
}
