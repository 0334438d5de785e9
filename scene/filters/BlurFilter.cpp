/*
 * Blurs in several passes, first along x and then along y, with Gaussian weights computed anew for
 * each pass. The blur strengths determine the number of passes and the margins, so the constructor
 * and both setters end in `updateMarginsAndPasses`. For a given pass, `activate` has
 * `updateParameters` fill the offsets and weights, uploads them and picks a program. With a
 * uniform colour, the last pass uses the tinted program, which is how the drop shadow and the glow
 * are made.
 */
#include "scene/filters/BlurFilter.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "scene/core/CurrentDriver.h"
#include "scene/textures/Texture.h"
#include "scene/utils/Color.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace scene::filters {

using platform::display3d::Context3D;
using platform::display3d::Program3D;

namespace {

// vc4 holds the first offset in x, y and the second in z, w.
constexpr std::string_view VERTEX_PROGRAM = "m44 op, va0, vc0       \n"
                                            "mov v0, va1            \n"
                                            "sub v1, va1, vc4.zwxx  \n"
                                            "sub v2, va1, vc4.xyxx  \n"
                                            "add v3, va1, vc4.xyxx  \n"
                                            "add v4, va1, vc4.zwxx  \n";

// Takes the centre sample and two on either side, weighted by fc0.x, fc0.y for the near pair and
// fc0.z for the far one. The sum gathers in ft5, but the last sample is left in ft4, so an ending
// has to add it.
constexpr std::string_view FRAGMENT_PROGRAM = "tex ft0,  v0, fs0 <2d, clamp, linear, mipnone> \n"
                                              "mul ft5, ft0, fc0.xxxx                         \n"
                                              "tex ft1,  v1, fs0 <2d, clamp, linear, mipnone> \n"
                                              "mul ft1, ft1, fc0.zzzz                         \n"
                                              "add ft5, ft5, ft1                              \n"
                                              "tex ft2,  v2, fs0 <2d, clamp, linear, mipnone> \n"
                                              "mul ft2, ft2, fc0.yyyy                         \n"
                                              "add ft5, ft5, ft2                              \n"
                                              "tex ft3,  v3, fs0 <2d, clamp, linear, mipnone> \n"
                                              "mul ft3, ft3, fc0.yyyy                         \n"
                                              "add ft5, ft5, ft3                              \n"
                                              "tex ft4,  v4, fs0 <2d, clamp, linear, mipnone> \n"
                                              "mul ft4, ft4, fc0.zzzz                         \n";

// Writes the blurred sum straight out, without a colour constant.
constexpr std::string_view NORMAL_ENDING = "add  oc, ft5, ft4                              \n";

// The colour becomes the uniform one, premultiplied by the summed alpha.
constexpr std::string_view TINTED_ENDING = "add ft5, ft5, ft4                              \n"
                                           "mul ft5.xyz, fc1.xyz, ft5.www                  \n"
                                           "mul oc, ft5, fc1.wwww                          \n";

// Negative strengths would give no passes at all, and endless ones endless
// passes: both count as no blur.
double strength(double value) {
    // NaN fails the comparison too and becomes 0.
    return value > 0 && std::isfinite(value) ? value : 0.0;
}

} // namespace

BlurFilter::BlurFilter(double blurX, double blurY, double resolution)
    : FragmentFilter(1, resolution), mBlurX(strength(blurX)), mBlurY(strength(blurY)) {
    // Replaces the single pass given to the base class; it needs the resolution and both
    // strengths, which are set by now.
    updateMarginsAndPasses();
}

BlurFilter::~BlurFilter() = default;

platform::lang::ClassInfo& BlurFilter::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.filters::BlurFilter", &FragmentFilter::staticClassInfo());
    return info;
}

std::shared_ptr<BlurFilter> BlurFilter::createDropShadow(double distance, double angle, uint32_t color,
                                                         double alpha, double blur, double resolution) {
    auto filter = std::make_shared<BlurFilter>(blur, blur, resolution);
    // The angle is in radians: a distance of 4 at half pi gives an offset of about (0, 4).
    filter->setOffsetX(std::cos(angle) * distance);
    filter->setOffsetY(std::sin(angle) * distance);
    filter->setMode(FragmentFilterMode::BELOW);
    filter->setUniformColor(true, color, alpha);
    return filter;
}

std::shared_ptr<BlurFilter> BlurFilter::createGlow(uint32_t color, double alpha, double blur,
                                                   double resolution) {
    // The same set-up as the drop shadow but without an offset, so the colour spreads evenly
    // around the object.
    auto filter = std::make_shared<BlurFilter>(blur, blur, resolution);
    filter->setMode(FragmentFilterMode::BELOW);
    filter->setUniformColor(true, color, alpha);
    return filter;
}

void BlurFilter::createPrograms() {
    // Both are made up front because one filter can need both: the normal one for early passes and
    // the tinted one for the last.
    mNormalProgram = createProgram(false);
    mTintedProgram = createProgram(true);
}

std::shared_ptr<Program3D> BlurFilter::createProgram(bool tinted) {
    const std::string_view name = tinted ? TINTED_PROGRAM_NAME : NORMAL_PROGRAM_NAME;
    // The names are fixed, so blur filters share the two programs and only the first request has
    // to register them.
    if (const auto& program = core::CurrentDriver::program(name)) return program;
    std::string fragment(FRAGMENT_PROGRAM);
    fragment += tinted ? TINTED_ENDING : NORMAL_ENDING;
    return core::CurrentDriver::registerProgramFromSource(name, VERTEX_PROGRAM, fragment);
}

void BlurFilter::activate(int pass, Context3D& context, textures::Texture& texture) {
    // Must come before the uploads, as it fills the two arrays for this pass and this texture's
    // size.
    updateParameters(pass, static_cast<int>(texture.nativeWidth()), static_cast<int>(texture.nativeHeight()));
    // Constant 4 is the vc4 of the vertex program, after the matrix in vc0 to vc3; the weights go
    // to fc0 and the colour to fc1.
    context.setProgramConstantsFromVector("vertex", 4, mOffsets);
    context.setProgramConstantsFromVector("fragment", 0, mWeights);
    // Tinting once matters because the tinted ending multiplies by the colour's alpha: with 0.5,
    // tinting in two passes would leave 0.25.
    if (mUniformColor && pass == numPasses() - 1) {
        context.setProgramConstantsFromVector("fragment", 1, mColor);
        context.setProgram(mTintedProgram);
    } else {
        context.setProgram(mNormalProgram);
    }
}

void BlurFilter::updateParameters(int pass, int textureWidth, int textureHeight) {
    // With strengths 2.5 and 1 there are four passes: 0 to 2 run along x and pass 3 along y.
    const bool horizontal = pass < mBlurX;
    double sigma, pixelSize;
    if (horizontal) {
        // Whole units of strength get the full sigma and the last pass the fraction: for 2.5 the
        // factors are 1, 1 and 0.5.
        sigma = std::min(1.0, mBlurX - pass) * MAX_SIGMA;
        pixelSize = 1.0 / textureWidth;
    } else {
        // The horizontal passes are subtracted first: for strengths 2.5 and 1, pass 3 gives 1 - (3
        // - 3) = 1, the full sigma.
        sigma = std::min(1.0, mBlurY - (pass - std::ceil(mBlurX))) * MAX_SIGMA;
        pixelSize = 1.0 / textureHeight;
    }

    const double twoSigmaSq = 2 * sigma * sigma;
    const double multiplier = 1.0 / std::sqrt(twoSigmaSq * std::numbers::pi);
    for (int i = 0; i < 5; ++i)
        sTmpWeights[static_cast<size_t>(i)] = multiplier * std::exp(-i * i / twoSigmaSq);

    // Texels 1 and 2 share one sample, and so do 3 and 4, with linear filtering blending each
    // pair. Nine texels are covered by five reads this way.
    const auto& t = sTmpWeights;
    mWeights[0] = t[0];
    mWeights[1] = t[1] + t[2];
    mWeights[2] = t[3] + t[4];
    // The paired weights count twice because they are used on both sides of the centre. Dividing
    // by the sum makes the total 1, so the blur neither brightens nor darkens the picture.
    const double weightSum = mWeights[0] + 2 * mWeights[1] + 2 * mWeights[2];
    const double invWeightSum = 1.0 / weightSum;
    mWeights[0] *= invWeightSum;
    mWeights[1] *= invWeightSum;
    mWeights[2] *= invWeightSum;

    // A tap without weight reads nothing; its offset would be 0 / 0.
    const double offset1 = mWeights[1] > 0 ? (pixelSize * t[1] + 2 * pixelSize * t[2]) / mWeights[1] : 0.0;
    const double offset2 =
        mWeights[2] > 0 ? (3 * pixelSize * t[3] + 4 * pixelSize * t[4]) / mWeights[2] : 0.0;
    // The order matches vc4 in the vertex program: the near offset in x, y and the far one in z,
    // w, with 0 on the axis this pass leaves alone.
    if (horizontal)
        mOffsets = {offset1, 0, offset2, 0};
    else
        mOffsets = {0, offset1, 0, offset2};
}

void BlurFilter::updateMarginsAndPasses() {
    // Two zero strengths would give no passes; the tiny value rounds up to one. It has to be set
    // before the pass count is taken.
    if (mBlurX == 0 && mBlurY == 0) mBlurX = 0.001;
    setNumPasses(static_cast<int>(std::ceil(mBlurX) + std::ceil(mBlurY)));
    // The margin makes room for the blur to spread beyond the object: a strength of 2.5 at
    // resolution 2 gives (3 + 3) / 2 = 3.
    setMarginX((3 + std::ceil(mBlurX)) / resolution());
    setMarginY((3 + std::ceil(mBlurY)) / resolution());
}

void BlurFilter::setUniformColor(bool enable, uint32_t color, double alpha) {
    platform::FrameChanges::mark();
    // Channels are scaled to 0 to 1 for the shader. The colour is stored even when `enable` is
    // false, but `activate` then does not use it.
    mColor = {utils::Color::getRed(color) / 255.0, utils::Color::getGreen(color) / 255.0,
              utils::Color::getBlue(color) / 255.0, alpha};
    mUniformColor = enable;
}

void BlurFilter::setBlurX(double value) {
    platform::FrameChanges::mark();
    mBlurX = strength(value);
    // The pass count must follow the strength, since `activate` finds the last pass by it and
    // `updateParameters` splits the passes by direction.
    updateMarginsAndPasses();
}

void BlurFilter::setBlurY(double value) {
    platform::FrameChanges::mark();
    // Invalid strengths become 0 here as in the constructor, so the pass count stays finite.
    mBlurY = strength(value);
    updateMarginsAndPasses();
}

} // namespace scene::filters
