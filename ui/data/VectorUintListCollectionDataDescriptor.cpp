/*
 * Keeps whole numbers from 0 to 4294967295 and turns the rest, such as -1 or 2.5, into 0.
 */
#include "ui/data/VectorUintListCollectionDataDescriptor.h"

#include <cmath>

namespace ui::data {

uint32_t VectorUintListCollectionDataDescriptor::castItem(const platform::lang::Value& item) const {
    if (!item.isNumber()) return 0;
    const double d = item.asNumber();
    if (d != std::trunc(d) || d < 0 || d > 4294967295.0) return 0;
    return static_cast<uint32_t>(d);
}

} // namespace ui::data
