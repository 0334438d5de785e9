/*
 * Ties the shared vector operations to double by supplying the error prefix and the item
 * conversion they call.
 */
#pragma once

#include "ui/data/TypedVectorDescriptor.h"

namespace ui::data {

// A vector of doubles.
class VectorNumberListCollectionDataDescriptor : public TypedVectorDescriptor<double> {
  protected:
    const char* messagePrefix() const override { return "Expected Vector.<Number>. Received "; }
    double castItem(const platform::lang::Value& item) const override;
};

} // namespace ui::data
