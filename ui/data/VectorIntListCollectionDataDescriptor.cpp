/*
 * Passes on whole numbers within the int range and turns everything else, 3.5 and NaN included,
 * into 0.
 */
#include "ui/data/VectorIntListCollectionDataDescriptor.h"

#include <cmath>

namespace ui::data {

int32_t VectorIntListCollectionDataDescriptor::castItem(const platform::lang::Value& item) const {
    if (!item.isNumber()) return 0;
    const double d = item.asNumber();
    if (d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0) return 0;
    return static_cast<int32_t>(d);
}

} // namespace ui::data
