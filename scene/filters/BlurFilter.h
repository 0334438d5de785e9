#pragma once

#include "scene/filters/FragmentFilter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace scene::filters {

// A separable Gaussian blur: horizontal passes, then vertical ones, each
// reading five linearly filtered texels that cover nine. Each whole unit of
// strength is one pass of the widest spread (MAX_SIGMA texels); a fractional
// rest adds one weaker pass. With a uniform colour in its last pass and drawn
// below the object it serves as drop shadow and glow.
class BlurFilter : public FragmentFilter {
  public:
    static constexpr std::string_view NORMAL_PROGRAM_NAME = "BF_n";
    static constexpr std::string_view TINTED_PROGRAM_NAME = "BF_t";
    static constexpr double MAX_SIGMA = 2.0;

    // Strengths below 0 count as 0.
    explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 1);
    ~BlurFilter() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    static std::shared_ptr<BlurFilter> createDropShadow(double distance = 4.0, double angle = 0.785,
                                                        uint32_t color = 0, double alpha = 0.5,
                                                        double blur = 1.0, double resolution = 0.5);
    static std::shared_ptr<BlurFilter> createGlow(uint32_t color = 0xFFFF00, double alpha = 1.0,
                                                  double blur = 1.0, double resolution = 0.5);

    // The last pass draws in `color` (0xRRGGBB) at `alpha`, shaped by the blurred alpha.
    void setUniformColor(bool enable, uint32_t color = 0, double alpha = 1.0);

    double blurX() const { return mBlurX; }
    void setBlurX(double value);
    double blurY() const { return mBlurY; }
    void setBlurY(double value);

    // The passes and margins that follow from the strengths.
    using FragmentFilter::marginX;
    using FragmentFilter::marginY;
    using FragmentFilter::numPasses;

  protected:
    void createPrograms() override;
    void activate(int pass, platform::display3d::Context3D& context, textures::Texture& texture) override;

  private:
    std::shared_ptr<platform::display3d::Program3D> createProgram(bool tinted);
    void updateParameters(int pass, int textureWidth, int textureHeight);
    void updateMarginsAndPasses();

    std::shared_ptr<platform::display3d::Program3D> mNormalProgram;
    std::shared_ptr<platform::display3d::Program3D> mTintedProgram;
    std::array<double, 4> mOffsets{};
    std::array<double, 4> mWeights{};
    std::array<double, 4> mColor = {1, 1, 1, 1};
    double mBlurX;
    double mBlurY;
    bool mUniformColor = false;
    std::array<double, 5> sTmpWeights{};
};

} // namespace scene::filters
