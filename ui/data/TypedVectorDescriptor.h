#pragma once

#include "platform/lang/ClassText.h"
#include "platform/lang/Error.h"
#include "platform/lang/Vector.h"
#include "ui/data/IListCollectionDataDescriptor.h"

#include <string>

namespace ui::data {

// What the four vector descriptors share: the vector's own bounds (a RangeError
// outside them, appending at exactly the end), insertion that converts the item by
// the element type's ordinary conversion, and replacement and search that take
// the item as the element type only when it already is one (else as the type's
// zero). The subclasses give the element type and the message prefix.
template <typename T> class TypedVectorDescriptor : public IListCollectionDataDescriptor {
  public:
    using VectorType = platform::lang::Vector<T>;

    int32_t getLength(const platform::lang::Value& data) override {
        return static_cast<int32_t>(vectorOf(data).length());
    }
    platform::lang::Value getItemAt(const platform::lang::Value& data, int32_t index) override {
        return VectorType::Traits::box(vectorOf(data).at(index));
    }
    void setItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                   int32_t index) override {
        vectorOf(data).set(index, castItem(item));
    }
    void addItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                   int32_t index) override {
        vectorOf(data).insertAt(index, VectorType::Traits::coerce(item));
    }
    platform::lang::Value removeItemAt(const platform::lang::Value& data, int32_t index) override {
        return VectorType::Traits::box(vectorOf(data).removeAt(index));
    }
    void removeAll(const platform::lang::Value& data) override { vectorOf(data).clear(); }
    int32_t getItemIndex(const platform::lang::Value& data, const platform::lang::Value& item) override {
        return vectorOf(data).indexOf(castItem(item));
    }

  protected:
    // "Expected Vector.<int>. Received " and the like.
    virtual const char* messagePrefix() const = 0;
    // The item as the element type when it is one, else the type's zero.
    virtual T castItem(const platform::lang::Value& item) const = 0;

    virtual void checkForCorrectDataType(const platform::lang::Value& data) {
        if (!data.asNative<VectorType>())
            throw platform::lang::IllegalOperationError(messagePrefix() + platform::lang::classTextOf(data) +
                                                        " instead.");
    }

  private:
    VectorType& vectorOf(const platform::lang::Value& data) {
        checkForCorrectDataType(data);
        return *data.asNative<VectorType>();
    }
};

} // namespace ui::data
