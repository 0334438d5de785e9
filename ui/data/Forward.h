/*
 * Declares the collection types and their shared pointers for headers that need no definitions.
 */
#pragma once

#include <memory>

namespace ui::data {

class IListCollectionDataDescriptor;
class ListCollection;

using IListCollectionDataDescriptorPtr = std::shared_ptr<IListCollectionDataDescriptor>;
using ListCollectionPtr = std::shared_ptr<ListCollection>;

} // namespace ui::data
