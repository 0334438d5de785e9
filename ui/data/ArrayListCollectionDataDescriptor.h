#pragma once

#include "ui/data/IListCollectionDataDescriptor.h"

namespace ui::data {

// Array data, with the array's own index rules: reading outside gives null,
// writing beyond the end grows the array, insertion and removal follow splice.
class ArrayListCollectionDataDescriptor : public IListCollectionDataDescriptor {
  public:
    int32_t getLength(const platform::lang::Value& data) override;
    platform::lang::Value getItemAt(const platform::lang::Value& data, int32_t index) override;
    void setItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                   int32_t index) override;
    void addItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                   int32_t index) override;
    platform::lang::Value removeItemAt(const platform::lang::Value& data, int32_t index) override;
    void removeAll(const platform::lang::Value& data) override;
    int32_t getItemIndex(const platform::lang::Value& data, const platform::lang::Value& item) override;

  protected:
    // IllegalOperationError unless the data is an array.
    virtual void checkForCorrectDataType(const platform::lang::Value& data);
};

} // namespace ui::data
