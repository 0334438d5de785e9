/*
 * Edits a 4 x 5 colour matrix on the CPU and feeds it to a one-pass fragment program. Each
 * adjustment builds twenty numbers and sends them through concatValues to concat, which multiplies
 * them onto the user matrix; setMatrix replaces that matrix instead. Both ways end in
 * updateShaderMatrix, which lays the values out for the GPU, so activate only uploads them. The
 * products use scratch matrices shared by all instances, so filters must not be adjusted on
 * several threads at once.
 */
#include "scene/filters/ColorMatrixFilter.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/utils/Color.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace scene::filters {

using platform::display3d::Context3D;

namespace {

// The colour is un-premultiplied (alpha kept above zero by fc5 so the division
// is defined), transformed, offset and premultiplied again.
constexpr std::string_view COLOR_MATRIX_FRAGMENT_PROGRAM =
    "tex ft0, v0,  fs0 <2d, clamp, linear, mipnone>  \n"
    "max ft0, ft0, fc5              \n"
    "div ft0.xyz, ft0.xyz, ft0.www  \n"
    "m44 ft0, ft0, fc0              \n"
    "add ft0, ft0, fc4              \n"
    "mul ft0.xyz, ft0.xyz, ft0.www  \n"
    "mov oc, ft0                    \n";

// Two are needed: concatValues passes the second to concat, which fills the first while still
// reading its argument.
ColorMatrixFilter::Matrix sTmpMatrix1;
ColorMatrixFilter::Matrix sTmpMatrix2;

} // namespace

ColorMatrixFilter::ColorMatrixFilter(std::span<const double> matrix) : FragmentFilter(1, 1.0) {
    // The shader matrix starts as zeros, so even the default identity has to go through setMatrix.
    setMatrix(matrix);
}

ColorMatrixFilter::~ColorMatrixFilter() = default;

platform::lang::ClassInfo& ColorMatrixFilter::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.filters::ColorMatrixFilter",
                                          &FragmentFilter::staticClassInfo());
    return info;
}

void ColorMatrixFilter::createPrograms() {
    // The program is looked up by name first, so filters of this class share one registration.
    mShaderProgram = core::CurrentDriver::program(PROGRAM_NAME);
    if (!mShaderProgram)
        mShaderProgram = core::CurrentDriver::registerProgramFromSource(PROGRAM_NAME, STD_VERTEX_SHADER,
                                                                        COLOR_MATRIX_FRAGMENT_PROGRAM);
}

void ColorMatrixFilter::activate(int, Context3D& context, textures::Texture&) {
    // Twenty values fill five registers of four, fc0 to fc4, which is why MIN_COLOR goes to
    // register 5.
    context.setProgramConstantsFromVector("fragment", 0, mShaderMatrix);
    context.setProgramConstantsFromVector("fragment", 5, MIN_COLOR);
    context.setProgram(mShaderProgram);
}

void ColorMatrixFilter::invert() {
    // Each colour channel becomes 255 - x, so 200 turns into 55; alpha is kept.
    concatValues(-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0);
}

void ColorMatrixFilter::adjustSaturation(double sat) {
    // From here 1 means unchanged. Each row sums to 1, so greys keep their value; an argument of
    // -1 gives 0 here and leaves three equal rows of luma weights.
    sat += 1;
    const double invSat = 1 - sat;
    const double invLumR = invSat * LUMA_R;
    const double invLumG = invSat * LUMA_G;
    const double invLumB = invSat * LUMA_B;
    concatValues(invLumR + sat, invLumG, invLumB, 0, 0, invLumR, invLumG + sat, invLumB, 0, 0, invLumR,
                 invLumG, invLumB + sat, 0, 0, 0, 0, 0, 1, 0);
}

void ColorMatrixFilter::adjustContrast(double value) {
    const double s = value + 1;
    // The offset keeps mid-grey 128 fixed: for value 0.5, s is 1.5 and o is -64, so 128 stays 128
    // and 200 becomes 236.
    const double o = 128 * (1 - s);
    concatValues(s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0);
}

void ColorMatrixFilter::adjustBrightness(double value) {
    value *= 255;
    concatValues(1, 0, 0, 0, value, 0, 1, 0, 0, value, 0, 0, 1, 0, value, 0, 0, 0, 1, 0);
}

void ColorMatrixFilter::adjustHue(double value) {
    value *= std::numbers::pi;
    const double cos = std::cos(value);
    const double sin = std::sin(value);
    const double R = LUMA_R, G = LUMA_G, B = LUMA_B;
    // At angle 0 this is the identity. The sine and cosine terms cancel within each row, so greys
    // pass through unchanged.
    concatValues(R + cos * (1 - R) - sin * R, G - cos * G - sin * G, B - cos * B + sin * (1 - B), 0, 0,
                 R - cos * R + sin * 0.143, G + cos * (1 - G) + sin * 0.14, B - cos * B - sin * 0.283, 0, 0,
                 R - cos * R - sin * (1 - R), G - cos * G + sin * G, B + cos * (1 - B) + sin * B, 0, 0, 0, 0,
                 0, 1, 0);
}

void ColorMatrixFilter::tint(uint32_t color, double amount) {
    const double r = utils::Color::getRed(color) / 255.0;
    const double g = utils::Color::getGreen(color) / 255.0;
    const double b = utils::Color::getBlue(color) / 255.0;
    const double q = 1 - amount;
    const double rA = amount * r;
    const double gA = amount * g;
    const double bA = amount * b;
    // Blends the identity, weighted q, with the pixel's luma times the colour. At amount 1 white
    // becomes exactly the colour, as the luma weights sum to 1.
    concatValues(q + rA * LUMA_R, rA * LUMA_G, rA * LUMA_B, 0, 0, gA * LUMA_R, q + gA * LUMA_G, gA * LUMA_B,
                 0, 0, bA * LUMA_R, bA * LUMA_G, q + bA * LUMA_B, 0, 0, 0, 0, 0, 1, 0);
}

void ColorMatrixFilter::reset() {
    setMatrix({});
}

void ColorMatrixFilter::concat(const Matrix& matrix) {
    const Matrix& m = matrix;
    const Matrix& u = mUserMatrix;
    for (size_t y = 0; y < 4; ++y) {
        const size_t i = 5 * y;
        for (size_t x = 0; x < 5; ++x) {
            // Row y of the new matrix times the current one, as if both had a fifth row 0 0 0 0 1;
            // hence the new offset is added only in column 4. Order matters: contrast 1 then
            // brightness 0.5 gives the offset -128 + 127.5 = -0.5, the reverse 2 x 127.5 - 128 =
            // 127.
            sTmpMatrix1[i + x] = m[i] * u[x] + m[i + 1] * u[x + 5] + m[i + 2] * u[x + 10] +
                                 m[i + 3] * u[x + 15] + (x == 4 ? m[i + 4] : 0);
        }
    }
    // Copied only when complete, because every row reads all of the old matrix.
    mUserMatrix = sTmpMatrix1;
    updateShaderMatrix();
}

void ColorMatrixFilter::concatValues(double m0, double m1, double m2, double m3, double m4, double m5,
                                     double m6, double m7, double m8, double m9, double m10, double m11,
                                     double m12, double m13, double m14, double m15, double m16, double m17,
                                     double m18, double m19) {
    sTmpMatrix2 = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19};
    concat(sTmpMatrix2);
}

void ColorMatrixFilter::setMatrix(std::span<const double> value) {
    if (!value.empty() && value.size() != 20)
        throw platform::lang::ArgumentError("Invalid matrix length: must be 20");
    if (value.empty())
        mUserMatrix = IDENTITY;
    else
        std::copy(value.begin(), value.end(), mUserMatrix.begin());
    updateShaderMatrix();
}

void ColorMatrixFilter::updateShaderMatrix() {
    platform::FrameChanges::mark();
    const Matrix& m = mUserMatrix;
    // The offsets sit in every fifth place of the user matrix and move to the end. They are
    // divided by 255 because the shader works on colours from 0 to 1.
    mShaderMatrix = {m[0],  m[1],  m[2],       m[3],       m[5],        m[6],       m[7],
                     m[8],  m[10], m[11],      m[12],      m[13],       m[15],      m[16],
                     m[17], m[18], m[4] / 255, m[9] / 255, m[14] / 255, m[19] / 255};
}

} // namespace scene::filters
