#pragma once

#include "ui/data/TypedVectorDescriptor.h"

namespace ui::data {

// A vector of any other element type: items are read, stored and searched as they are.
class VectorListCollectionDataDescriptor : public TypedVectorDescriptor<platform::lang::Value> {
  protected:
    const char* messagePrefix() const override { return "Expected Vector. Received "; }
    platform::lang::Value castItem(const platform::lang::Value& item) const override;
};

} // namespace ui::data
