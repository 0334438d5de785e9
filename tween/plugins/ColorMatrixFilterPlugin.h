#pragma once

#include "platform/lang/Forward.h"
#include "tween/plugins/FilterPlugin.h"

#include <memory>

namespace tween::plugins {

class EndArrayPlugin;

// "colorMatrixFilter": tweens the 20 entries of the target's last colour-matrix
// filter towards a matrix given outright or built from brightness, contrast,
// hue, saturation, threshold and colorize adjustments.
//
// A matrix is an Array of 20 Numbers, four rows (red, green, blue, alpha out)
// of five (red, green, blue, alpha in, then an offset). The static operations
// return a new matrix and leave their argument alone; a NaN amount returns the
// argument itself.
class ColorMatrixFilterPlugin : public FilterPlugin {
  public:
    static constexpr int API = 2;
    static const std::vector<std::string> _propNames;
    static constexpr double _lumG = 0.71516;
    static constexpr double _lumR = 0.212671;
    static constexpr double _lumB = 0.072169;
    static platform::lang::ArrayPtr _idMatrix();

    ColorMatrixFilterPlugin() : FilterPlugin("colorMatrixFilter") {}

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void setRatio(double v) override;

    static Value colorize(const Value& m, double color, double amount = 1);
    static Value setThreshold(const Value& m, double n);
    static Value setHue(const Value& m, double n);
    static Value setBrightness(const Value& m, double n);
    static Value setSaturation(const Value& m, double n);
    static Value setContrast(const Value& m, double n);
    // The product m·m2: m2 applied first. m's offsets enter as whole numbers.
    // Returns m2 itself when either is no Array.
    static Value applyMatrix(const Value& m, const Value& m2);

    platform::lang::ArrayPtr _matrix;
    // Null when there was no filter to tween.
    std::shared_ptr<EndArrayPlugin> _matrixTween;
};

} // namespace tween::plugins
