/*
 * Stores a 4 × 5 matrix as twenty numbers in a row and runs single colours through it. Both
 * setMatrix() and the by-name "matrix" property fill the same array, so short or odd lists are
 * evened out in one place before apply() reads it.
 */
#include "platform/filters/ColorMatrixFilter.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace platform::filters {

using lang::NativeObject;
using lang::Value;

ColorMatrixFilter::ColorMatrixFilter() {
    // The diagonal lies at indexes 0, 6, 12 and 18; the offsets at 4, 9, 14 and 19 stay 0.
    for (size_t row = 0; row < 4; ++row)
        mMatrix[row * 5 + row] = 1;
}

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& matrix) {
    setMatrix(matrix);
}

lang::ClassInfo& ColorMatrixFilter::staticClassInfo() {
    static lang::ClassInfo info("platform.filters::ColorMatrixFilter", &BitmapFilter::staticClassInfo());
    return info;
}

void ColorMatrixFilter::registerClass() {
    auto& info = staticClassInfo();
    using F = ColorMatrixFilter;
    info.addProperty(
            "matrix",
            [](const NativeObject& o) {
                // The list is built anew on each read, so changing it has no effect on the filter
                // until it is assigned back.
                auto list = lang::Array::make();
                for (double v : static_cast<const F&>(o).matrix())
                    list->push(Value(v));
                return Value(list);
            },
            [](NativeObject& o, const Value& v) {
                // A value that is not an array leaves the list empty, which sets the whole matrix
                // to 0.
                std::vector<double> m;
                if (v.isArray())
                    for (auto& item : v.asArray()->items())
                        m.push_back(item.toNumber());
                static_cast<F&>(o).setMatrix(m);
            })
        .setFactory([] { return std::make_shared<F>(); });
}

void ColorMatrixFilter::setMatrix(const std::vector<double>& matrix) {
    for (size_t i = 0; i < SIZE; ++i)
        mMatrix[i] = i < matrix.size() && !std::isnan(matrix[i]) ? matrix[i] : 0;
}

// Inputs are taken in the order red, green, blue, alpha to match the columns, though alpha is the
// top byte. Offsets are in 0..255 units: a red row of 1, 0, 0, 0, 20 turns red 250 into 270, which
// is cut to 255.
uint32_t ColorMatrixFilter::apply(uint32_t argb) const {
    double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                    double(argb >> 24)};
    uint32_t out[4];
    for (size_t row = 0; row < 4; ++row) {
        const double* m = &mMatrix[row * 5];
        double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        out[row] = static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    return out[3] << 24 | out[0] << 16 | out[1] << 8 | out[2];
}

} // namespace platform::filters
