#pragma once

#include "platform/filters/BitmapFilter.h"

#include <array>
#include <vector>

namespace platform::filters {

// The runtime's colour matrix: each output channel (red, green, blue, alpha, one
// row each) is a weighted sum of the input channels plus an offset, 4 × 5
// numbers row by row. The identity matrix leaves colours as they are.
class ColorMatrixFilter : public BitmapFilter {
  public:
    static constexpr size_t SIZE = 20;

    ColorMatrixFilter();
    // Numbers past the twentieth are ignored; missing ones read as 0.
    explicit ColorMatrixFilter(const std::vector<double>& matrix);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::vector<double> matrix() const { return {mMatrix.begin(), mMatrix.end()}; }
    void setMatrix(const std::vector<double>& matrix);

    // A straight 0xAARRGGBB colour through the matrix, each channel kept within 0..255.
    uint32_t apply(uint32_t argb) const;

    BitmapFilterPtr clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }

  private:
    std::array<double, SIZE> mMatrix{};
};

} // namespace platform::filters
