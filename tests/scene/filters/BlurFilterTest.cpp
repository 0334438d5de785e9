/*
 * Checks how a blur is split into passes and what each pass hands to the GPU. A leaf is rendered
 * through the filter on a recording driver, and the recorded calls are folded back into one record
 * per draw: tap offsets, weights, tint colour and program. These records are compared with fixed
 * Gaussian tables, while margins and pass counts are read from the filter itself. The filter's
 * strengths decide the number of passes, and the texture size passed to the helper has to match
 * the one the filter picks, or the offsets come out wrong.
 */
#include "scene/filters/BlurFilter.h"

#include "platform/lang/Array.h"
#include "scene/core/SceneDriver.h"
#include "scene/filters/FilterTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using filter_test::FilterScene;
using filter_test::Leaf;
using scene::filters::BlurFilter;

namespace {

// The constants and program of one pass, read from the recorded calls. Offsets
// are in texels of the pass input.
struct Pass {
    // Two x, y pairs: entries 0 and 1 place the inner tap, entries 2 and 3 the outer one.
    std::array<double, 4> offsets{};
    std::array<double, 4> weights{};
    // Stays empty when the pass uploaded no colour, which differs from uploading black.
    std::optional<std::array<double, 4>> color;
    bool tinted = false;
};

std::array<double, 4> four(const platform::lang::Value& array) {
    std::array<double, 4> result{};
    for (uint32_t i = 0; i < 4; ++i)
        result[i] = array.asArray()->get(i).toNumber();
    return result;
}

// Renders a 100 x 50 object through `filter` once; its pass textures are
// `texWidth` x `texHeight` pixels.
std::vector<Pass> renderPasses(FilterScene& scene, const std::shared_ptr<BlurFilter>& filter, double texWidth,
                               double texHeight) {
    auto leaf = std::make_shared<Leaf>(100, 50);
    leaf->setX(20);
    leaf->setY(20);
    leaf->setFilter(filter);
    scene.stage->addChild(leaf);
    // Leaves just the calls of the coming frame in the record.
    scene.gpu.context().clearCalls();
    scene.renderFrame();
    // Takes the leaf off the stage so that the next case does not render this filter again.
    leaf->removeFromParent(true);

    const auto& tinted = scene::core::SceneDriver::current()->getProgram(BlurFilter::TINTED_PROGRAM_NAME);
    std::vector<Pass> passes;
    Pass pass;
    for (const auto& call : scene.gpu.context().calls()) {
        if (call.name == "setProgramConstantsFromVector") {
            const std::string type = call.args[0].toString();
            const int reg = call.args[1].toInt32();
            if (type == "vertex" && reg == 4) {
                pass.offsets = four(call.args[2]);
                // Offsets are uploaded as fractions of the texture. Even entries are x and scale
                // with the width, odd ones are y and scale with the height, so 1.374987 / 128
                // becomes 1.374987 texels again.
                for (size_t i = 0; i < 4; ++i)
                    pass.offsets[i] *= i % 2 ? texHeight : texWidth;
            } else if (type == "fragment" && reg == 0) {
                pass.weights = four(call.args[2]);
            } else if (type == "fragment" && reg == 1) {
                pass.color = four(call.args[2]);
            }
        } else if (call.name == "setProgram") {
            pass.tinted = call.args[0].asNative() == tinted;
        } else if (call.name == "drawTriangles") {
            // A draw closes the pass. Starting from a fresh record keeps a constant of one pass
            // from appearing in the next, which would hide a missing upload.
            passes.push_back(pass);
            pass = Pass();
        }
    }
    return passes;
}

constexpr double SIGMA2[3] = {0.204164, 0.304005, 0.093913};
// Fractional offsets let one linearly filtered sample cover two texels: 1.375 blends the first and
// second neighbour, 3.2185 the third and fourth.
constexpr double SIGMA2_OFFSETS[2] = {1.374987, 3.2185};
constexpr double SIGMA1[3] = {0.398943, 0.295963, 0.004566};
constexpr double SIGMA1_OFFSETS[2] = {1.182422, 3.029303};

// 'h' or 'v' for the direction, then the sigma (2, 1 or 0 for the vanishing one).
struct Expected {
    char direction;
    int sigma;
};

} // namespace

TEST(BlurFilter, PassesWeightsOffsetsAndMarginsFollowTheStrengths) {
    FilterScene scene;
    // Strength 2.5 runs as two full passes of sigma 2 and one of sigma 1 for the remaining half.
    // Margins are 3 plus the strength rounded up, here 6 and 3, divided by the resolution.
    // Textures round up to powers of two: 100 + 2 * 6 = 112 becomes 128. With no strength at all,
    // one horizontal pass remains and its margin is 4.
    const struct {
        double blurX, blurY, resolution;
        std::vector<Expected> passes;
        double marginX, marginY;
        double texWidth, texHeight;
    } cases[] = {
        {1, 1, 1, {{'h', 2}, {'v', 2}}, 4, 4, 128, 64},
        {2.5, 0, 1, {{'h', 2}, {'h', 2}, {'h', 1}}, 6, 3, 128, 64},
        {0, 2, 1, {{'v', 2}, {'v', 2}}, 3, 5, 128, 64},
        {0, 0, 1, {{'h', 0}}, 4, 3, 128, 64},
        // Negative strengths count as none.
        {-1, -2, 1, {{'h', 0}}, 4, 3, 128, 64},
        {NAN, 1, 1, {{'v', 2}}, 3, 4, 128, 64},
        // Half resolution: twice the margins in points, half the pixels.
        {1, 1, 0.5, {{'h', 2}, {'v', 2}}, 8, 8, 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blurX << " x " << c.blurY << " at " << c.resolution);
        auto filter = std::make_shared<BlurFilter>(c.blurX, c.blurY, c.resolution);
        EXPECT_EQ(filter->marginX(), c.marginX);
        EXPECT_EQ(filter->marginY(), c.marginY);
        const std::vector<Pass> passes = renderPasses(scene, filter, c.texWidth, c.texHeight);
        ASSERT_EQ(passes.size(), c.passes.size());
        for (size_t i = 0; i < passes.size(); ++i) {
            SCOPED_TRACE(i);
            const Pass& pass = passes[i];
            const Expected& expected = c.passes[i];
            // Sigma 0 has no table: the pass is a plain copy with weight 1 on the centre and 0 on
            // the taps.
            const double* weights = expected.sigma == 2 ? SIGMA2 : expected.sigma == 1 ? SIGMA1 : nullptr;
            const double* offsets = expected.sigma == 2   ? SIGMA2_OFFSETS
                                    : expected.sigma == 1 ? SIGMA1_OFFSETS
                                                          : nullptr;
            // Picks x or y of the inner tap. Adding 2 gives the same axis of the outer tap, and 1
            // - along and 3 - along are the cross axis, which must stay 0.
            const size_t along = expected.direction == 'h' ? 0 : 1;
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(pass.weights[k], weights ? weights[k] : k == 0 ? 1.0 : 0.0, 1e-6);
            EXPECT_EQ(pass.weights[3], 0);
            // Taps without weight sit at offset 0 rather than at 0 / 0.
            EXPECT_NEAR(pass.offsets[along], offsets ? offsets[0] : 0.0, 1e-5);
            EXPECT_NEAR(pass.offsets[along + 2], offsets ? offsets[1] : 0.0, 1e-5);
            EXPECT_EQ(pass.offsets[1 - along], 0);
            EXPECT_EQ(pass.offsets[3 - along], 0);
            EXPECT_FALSE(pass.tinted);
        }
    }
}

TEST(BlurFilter, ChangingAStrengthRecountsPassesAndMargins) {
    BlurFilter filter;
    // The untouched vertical strength needs one pass and 3.2 rounds up to four, hence five; the
    // horizontal margin is 3 + 4.
    filter.setBlurX(3.2);
    EXPECT_EQ(filter.numPasses(), 5);
    EXPECT_EQ(filter.marginX(), 7);
    // A negative strength is stored as 0, which removes the vertical pass and leaves the bare
    // margin of 3.
    filter.setBlurY(-4);
    EXPECT_EQ(filter.blurY(), 0);
    EXPECT_EQ(filter.numPasses(), 4);
    EXPECT_EQ(filter.marginY(), 3);
}

TEST(BlurFilter, DropShadowAndGlowTintOnlyTheirLastPassAndLieBelowTheObject) {
    FilterScene scene;
    auto shadow = BlurFilter::createDropShadow();
    // 2.83 on both axes is a shift of 4 points along the diagonal, as 4 * 0.7071 = 2.83.
    EXPECT_NEAR(shadow->offsetX(), 2.83, 0.005);
    EXPECT_NEAR(shadow->offsetY(), 2.83, 0.005);
    EXPECT_EQ(shadow->mode(), "below");
    EXPECT_EQ(shadow->resolution(), 0.5);
    // 100 x 50 points plus margins of 8, at half resolution: 64 x 64 pixels.
    std::vector<Pass> passes = renderPasses(scene, shadow, 64, 64);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0].tinted);
    EXPECT_FALSE(passes[0].color);
    EXPECT_TRUE(passes[1].tinted);
    // Red, green, blue and alpha on a unit scale: black at half strength.
    EXPECT_EQ(passes[1].color, (std::array<double, 4>{0, 0, 0, 0.5}));

    auto glow = BlurFilter::createGlow();
    EXPECT_EQ(glow->offsetX(), 0);
    EXPECT_EQ(glow->offsetY(), 0);
    EXPECT_EQ(glow->mode(), "below");
    passes = renderPasses(scene, glow, 64, 64);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[1].tinted);
    EXPECT_EQ(passes[1].color, (std::array<double, 4>{1, 1, 0, 1}));

    // Without a uniform colour, the last pass falls back to the untinted program.
    glow->setUniformColor(false);
    passes = renderPasses(scene, glow, 64, 64);
    EXPECT_FALSE(passes[1].tinted);
}
