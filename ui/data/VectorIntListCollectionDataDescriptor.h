#pragma once

#include "ui/data/TypedVectorDescriptor.h"

namespace ui::data {

// A vector of 32-bit signed integers.
class VectorIntListCollectionDataDescriptor : public TypedVectorDescriptor<int32_t> {
  protected:
    const char* messagePrefix() const override { return "Expected Vector.<int>. Received "; }
    int32_t castItem(const platform::lang::Value& item) const override;
};

} // namespace ui::data
