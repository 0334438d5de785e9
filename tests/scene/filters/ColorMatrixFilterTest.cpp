/*
 * Checks the colour matrices built by the filter's adjustments, their order of combination and
 * their upload to the shader. A matrix is 20 numbers in four rows of five, and adjustments
 * accumulate on the filter, so most checks begin with a new one. Expected matrices are either
 * written out or confirmed by sending a colour through them on the CPU. The last test renders a
 * real frame on the recording driver to see the constants and program that reach the GPU.
 */
#include "scene/filters/ColorMatrixFilter.h"

#include "platform/lang/Array.h"
#include "scene/SceneTestObjects.h"
#include "scene/core/SceneDriver.h"
#include "scene/filters/FilterTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using scene::filters::ColorMatrixFilter;
using Matrix = ColorMatrixFilter::Matrix;

namespace {

constexpr double R = ColorMatrixFilter::LUMA_R, G = ColorMatrixFilter::LUMA_G, B = ColorMatrixFilter::LUMA_B;

// The default tolerance absorbs rounding from chained multiplications; a tolerance of 0 demands
// equal values.
void expectMatrix(const Matrix& actual, const Matrix& expected, double tolerance = 1e-12) {
    for (size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

// A colour (0 to 255 a channel) through the matrix, as the program computes it
// on straight alpha.
std::array<double, 4> throughMatrix(const Matrix& m, std::array<double, 4> c) {
    // Each row yields one output channel from four multipliers and a fifth entry that is added, on
    // the 0 to 255 scale. Nothing is clamped, so results may leave that range.
    std::array<double, 4> out{};
    for (size_t row = 0; row < 4; ++row)
        out[row] = m[5 * row] * c[0] + m[5 * row + 1] * c[1] + m[5 * row + 2] * c[2] + m[5 * row + 3] * c[3] +
                   m[5 * row + 4];
    return out;
}

} // namespace

TEST(ColorMatrixFilter, NeutralAdjustmentsLeaveTheIdentity) {
    const std::function<void(ColorMatrixFilter&)> neutral[] = {
        [](auto&) {},
        [](auto& f) { f.adjustSaturation(0); },
        [](auto& f) { f.adjustContrast(0); },
        [](auto& f) { f.adjustBrightness(0); },
        [](auto& f) { f.adjustHue(0); },
        [](auto& f) { f.tint(0xFF8000, 0); },
        [](auto& f) {
            // Inverting twice gives 255 - (255 - x) = x, so the offsets have to cancel along with
            // the signs.
            f.invert();
            f.invert();
        },
        [](auto& f) {
            f.adjustBrightness(0.3);
            f.reset();
        },
    };
    for (const auto& adjust : neutral) {
        ColorMatrixFilter filter;
        adjust(filter);
        expectMatrix(filter.matrix(), ColorMatrixFilter::IDENTITY);
    }
}

TEST(ColorMatrixFilter, AdjustmentsGiveTheirMatrices) {
    // The hue argument counts in half turns, so 0.5 is 90 degrees. The cosine is computed rather
    // than written as 0 because in floating point it is a tiny nonzero number.
    const double c90 = std::cos(std::numbers::pi / 2);
    // Contrast 1 doubles the channels and adds 128 * (1 - 2) = -128, which leaves 128 in place.
    // Brightness 0.5 adds 0.5 * 255 = 127.5. A tint replaces colour by luma times the tint, so red
    // fills just the first row, and an amount of 0.5 mixes that half and half with the identity.
    const struct {
        const char* name;
        std::function<void(ColorMatrixFilter&)> adjust;
        Matrix expected;
    } cases[] = {
        {"grey", [](auto& f) { f.adjustSaturation(-1); }, {R, G, B, 0, 0, R, G, B, 0, 0,
                                                           R, G, B, 0, 0, 0, 0, 0, 1, 0}},
        {"contrast", [](auto& f) { f.adjustContrast(1); }, {2, 0, 0, 0, -128, 0, 2, 0, 0, -128,
                                                            0, 0, 2, 0, -128, 0, 0, 0, 1, 0}},
        {"brightness", [](auto& f) { f.adjustBrightness(0.5); }, {1, 0, 0, 0, 127.5, 0, 1, 0, 0, 127.5,
                                                                  0, 0, 1, 0, 127.5, 0, 0, 0, 1, 0}},
        {"invert", [](auto& f) { f.invert(); }, {-1, 0, 0,  0, 255, 0, -1, 0, 0, 255,
                                                 0,  0, -1, 0, 255, 0, 0,  0, 1, 0}},
        {"hue 90",
         [](auto& f) { f.adjustHue(0.5); },
         {R + c90 * (1 - R) - R,
          G - c90 * G - G,
          B - c90 * B + (1 - B),
          0,
          0,
          R - c90 * R + 0.143,
          G + c90 * (1 - G) + 0.14,
          B - c90 * B - 0.283,
          0,
          0,
          R - c90 * R - (1 - R),
          G - c90 * G + G,
          B + c90 * (1 - B) + B,
          0,
          0,
          0,
          0,
          0,
          1,
          0}},
        {"tint red", [](auto& f) { f.tint(0xFF0000); }, {R, G, B, 0, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"half tint white",
         [](auto& f) { f.tint(0xFFFFFF, 0.5); },
         {0.5 + 0.5 * R,
          0.5 * G,
          0.5 * B,
          0,
          0,
          0.5 * R,
          0.5 + 0.5 * G,
          0.5 * B,
          0,
          0,
          0.5 * R,
          0.5 * G,
          0.5 + 0.5 * B,
          0,
          0,
          0,
          0,
          0,
          1,
          0}},
        // Brightened first, then the brightened colour inverted.
        {"concat order",
         [](auto& f) {
             // Brightening adds 0.2 * 255 = 51, and inverting gives 255 - (x + 51) = 204 - x. The
             // opposite order would end at 306 - x.
             f.adjustBrightness(0.2);
             f.invert();
         },
         {-1, 0, 0, 0, 204, 0, -1, 0, 0, 204, 0, 0, -1, 0, 204, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter for each case, since adjustments add up on the old matrix.
        ColorMatrixFilter filter;
        c.adjust(filter);
        expectMatrix(filter.matrix(), c.expected);
    }
}

TEST(ColorMatrixFilter, GreyIsTheLumaAndHalfTurnsOfHueAgree) {
    ColorMatrixFilter grey;
    grey.adjustSaturation(-1);
    const auto out = throughMatrix(grey.matrix(), {200, 100, 50, 255});
    // The three colour rows are identical for grey, so red, green and blue all come out as this
    // one sum, while the alpha row passes 255 through.
    const double luma = R * 200 + G * 100 + B * 50;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], luma, 1e-9);
    EXPECT_EQ(out[3], 255);

    ColorMatrixFilter forward, backward;
    // Turns of +180 and -180 degrees meet at the same hue. Their sines are tiny rounding leftovers
    // of opposite sign, hence the looser tolerance.
    forward.adjustHue(1);
    backward.adjustHue(-1);
    expectMatrix(forward.matrix(), backward.matrix(), 1e-9);
}

TEST(ColorMatrixFilter, ConcatAppliesTheNewMatrixAfterTheOldOne) {
    ColorMatrixFilter filter;
    filter.adjustContrast(0.5);
    const Matrix before = filter.matrix();
    // Red and blue change places, green stays and alpha gains 10.
    Matrix swapRedBlue = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 10};
    filter.concat(swapRedBlue);
    const std::array<double, 4> colour = {10, 20, 30, 40};
    // The old matrix is applied first. Contrast 0.5 maps 10, 20, 30 to -49, -34, -19 by 1.5 * x -
    // 64; the swap then gives -19, -34, -49 and alpha 50.
    const auto expected = throughMatrix(swapRedBlue, throughMatrix(before, colour));
    const auto actual = throughMatrix(filter.matrix(), colour);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9);
}

TEST(ColorMatrixFilter, MatrixOfTheWrongLengthIsRefusedAndEmptyIsTheIdentity) {
    ColorMatrixFilter filter;
    // Starts away from the identity, so a refused matrix that reset the filter would be noticed.
    filter.adjustBrightness(0.1);
    const Matrix before = filter.matrix();
    const std::vector<double> short19(19, 1.0);
    EXPECT_EQ(scene_test::errorText([&] { filter.setMatrix(short19); }),
              "ArgumentError: Invalid matrix length: must be 20");
    EXPECT_EQ(scene_test::errorText([&] { ColorMatrixFilter bad(short19); }),
              "ArgumentError: Invalid matrix length: must be 20");
    // A refused matrix must leave the earlier one exactly as it was.
    expectMatrix(filter.matrix(), before, 0);
    filter.setMatrix({});
    expectMatrix(filter.matrix(), ColorMatrixFilter::IDENTITY, 0);
}

TEST(ColorMatrixFilter, ShaderConstantsAreTheMultipliersRowByRowThenTheOffsetsOnAUnitScale) {
    Matrix counting;
    // Each entry holds its own index, so a value that lands in the wrong place shows which one it
    // is.
    for (size_t i = 0; i < 20; ++i)
        counting[i] = static_cast<double>(i);
    ColorMatrixFilter filter(counting);
    // Entries 4, 9, 14 and 19 are the row offsets. They move behind the sixteen multipliers and
    // are divided by 255, because the shader works with channels from 0 to 1.
    const Matrix expected = {0,  1,  2,  3,  5,  6,  7,         8,         10,         11,
                             12, 13, 15, 16, 17, 18, 4 / 255.0, 9 / 255.0, 14 / 255.0, 19 / 255.0};
    expectMatrix(filter.shaderMatrix(), expected, 0);

    // One pass sets fc0 to fc4 from it, fc5 to the lower bound, and the shared program.
    filter_test::FilterScene scene;
    auto leaf = std::make_shared<filter_test::Leaf>(10, 10);
    scene.stage->addChild(leaf);
    auto shared = std::make_shared<ColorMatrixFilter>(counting);
    leaf->setFilter(shared);
    scene.renderFrame();
    std::vector<std::string> constants;
    for (const auto& call : scene.gpu.context().calls())
        if (call.name == "setProgramConstantsFromVector" && call.args[0].toString() == "fragment")
            constants.push_back(call.args[1].toString() + ":" + call.args[2].toString());
    std::string fc0;
    // All twenty numbers go up in one call starting at register 0, four per register, so the
    // expected text is a single joined list.
    for (size_t i = 0; i < 20; ++i)
        fc0 += (i ? "," : "") + platform::lang::Value(expected[i]).toString();
    // Comparing the whole list also rules out further fragment constants and fixes the order of
    // the two uploads.
    EXPECT_EQ(constants, (std::vector<std::string>{"0:" + fc0, "5:0,0,0,0.0001"}));
    EXPECT_EQ(scene.gpu.context().last("setProgram")->args[0].asNative(),
              scene::core::SceneDriver::current()->getProgram(ColorMatrixFilter::PROGRAM_NAME));
}
