#pragma once

#include "ui/data/TypedVectorDescriptor.h"

namespace ui::data {

// A vector of 32-bit unsigned integers.
class VectorUintListCollectionDataDescriptor : public TypedVectorDescriptor<uint32_t> {
  protected:
    const char* messagePrefix() const override { return "Expected Vector.<uint>. Received "; }
    uint32_t castItem(const platform::lang::Value& item) const override;
};

} // namespace ui::data
