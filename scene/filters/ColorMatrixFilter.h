#pragma once

#include "scene/filters/FragmentFilter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace scene::filters {

// Transforms every pixel's colour by a 4 x 5 matrix in one pass: each output
// channel (red, green, blue, alpha) is a weighted sum of the four input channels
// plus an offset on the scale 0 to 255. Adjustments are multiplied onto the
// current matrix on the CPU when made, so any chain of them costs one pass.
class ColorMatrixFilter : public FragmentFilter {
  public:
    using Matrix = std::array<double, 20>;

    static constexpr std::string_view PROGRAM_NAME = "CMF";
    static constexpr std::array<double, 4> MIN_COLOR = {0, 0, 0, 0.0001};
    static constexpr Matrix IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    static constexpr double LUMA_R = 0.299;
    static constexpr double LUMA_G = 0.587;
    static constexpr double LUMA_B = 0.114;

    // Null (empty) is the identity; ArgumentError "Invalid matrix length: must
    // be 20" for any other length but 20.
    explicit ColorMatrixFilter(std::span<const double> matrix = {});
    ~ColorMatrixFilter() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    void invert();
    // 0 leaves colours unchanged, -1 makes them grey.
    void adjustSaturation(double sat);
    void adjustContrast(double value);
    // Adds value x 255 to red, green and blue.
    void adjustBrightness(double value);
    // Rotates the hue by value x 180 degrees.
    void adjustHue(double value);
    // Towards `color` (0xRRGGBB) by `amount`.
    void tint(uint32_t color, double amount = 1.0);
    void reset();
    // Applies `matrix` after the current one.
    void concat(const Matrix& matrix);

    // The matrix as the user sees it, rows of five.
    const Matrix& matrix() const { return mUserMatrix; }
    // Empty sets the identity; ArgumentError "Invalid matrix length: must be 20"
    // for another length but 20, the matrix unchanged.
    void setMatrix(std::span<const double> value);
    // The fragment constants fc0 to fc4: the 4 x 4 multipliers, one row a
    // register, then the four offsets on the scale 0 to 1.
    const Matrix& shaderMatrix() const { return mShaderMatrix; }

  protected:
    void createPrograms() override;
    void activate(int pass, platform::display3d::Context3D& context, textures::Texture& texture) override;

  private:
    void concatValues(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                      double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                      double m15, double m16, double m17, double m18, double m19);
    void updateShaderMatrix();

    std::shared_ptr<platform::display3d::Program3D> mShaderProgram;
    Matrix mUserMatrix = IDENTITY;
    Matrix mShaderMatrix{};
};

} // namespace scene::filters
