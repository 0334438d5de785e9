/*
 * Hands each item on unchanged, since the elements are Values themselves.
 */
#include "ui/data/VectorListCollectionDataDescriptor.h"

namespace ui::data {

platform::lang::Value VectorListCollectionDataDescriptor::castItem(const platform::lang::Value& item) const {
    return item;
}

} // namespace ui::data
