/*
 * Passes numbers through and gives 0.0 for a value that is none.
 */
#include "ui/data/VectorNumberListCollectionDataDescriptor.h"

namespace ui::data {

double VectorNumberListCollectionDataDescriptor::castItem(const platform::lang::Value& item) const {
    return item.isNumber() ? item.asNumber() : 0.0;
}

} // namespace ui::data
