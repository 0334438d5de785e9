#pragma once

#include "platform/lang/Value.h"

#include <cstdint>
#include <memory>

namespace ui::data {

// Reads and changes one kind of data on behalf of a list collection; keeps no
// state. Every operation first checks the kind of the data it is given.
class IListCollectionDataDescriptor {
  public:
    virtual ~IListCollectionDataDescriptor() = default;

    virtual int32_t getLength(const platform::lang::Value& data) = 0;
    virtual platform::lang::Value getItemAt(const platform::lang::Value& data, int32_t index) = 0;
    virtual void setItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                           int32_t index) = 0;
    virtual void addItemAt(const platform::lang::Value& data, const platform::lang::Value& item,
                           int32_t index) = 0;
    virtual platform::lang::Value removeItemAt(const platform::lang::Value& data, int32_t index) = 0;
    virtual int32_t getItemIndex(const platform::lang::Value& data, const platform::lang::Value& item) = 0;
    virtual void removeAll(const platform::lang::Value& data) = 0;
};

using IListCollectionDataDescriptorPtr = std::shared_ptr<IListCollectionDataDescriptor>;

} // namespace ui::data
