#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/events/EventDispatcher.h"
#include "ui/data/IListCollectionDataDescriptor.h"

#include <cstdint>
#include <memory>

namespace ui::data {

// An observable list over one data value of the runtime (an array, a typed vector
// or an XML list), read and changed through a data descriptor chosen by the kind
// of the data. Every change dispatches "change" and then the collection event that
// names it; the collection checks no index itself.
class ListCollection : public scene::events::EventDispatcher {
  public:
    // Falsy data (null, undefined, false, 0, NaN, "") means a new empty array.
    explicit ListCollection(const platform::lang::Value& data = platform::lang::Value::null());
    ~ListCollection() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    const platform::lang::Value& data() const { return _data; }
    virtual void setData(const platform::lang::Value& value);
    const IListCollectionDataDescriptorPtr& dataDescriptor() const { return _dataDescriptor; }
    virtual void setDataDescriptor(IListCollectionDataDescriptorPtr value);

    int32_t length() const;
    void updateItemAt(int32_t index);
    platform::lang::Value getItemAt(int32_t index) const;
    int32_t getItemIndex(const platform::lang::Value& item) const;
    void addItemAt(const platform::lang::Value& item, int32_t index);
    platform::lang::Value removeItemAt(int32_t index);
    void removeItem(const platform::lang::Value& item);
    void removeAll();
    void setItemAt(const platform::lang::Value& item, int32_t index);
    void addItem(const platform::lang::Value& item);
    void push(const platform::lang::Value& item) { addItem(item); }
    // The other collection's length is read once: adding a collection to itself
    // appends one copy of its items.
    void addAll(const ListCollection& collection);
    void addAllAt(const ListCollection& collection, int32_t index);
    platform::lang::Value pop();
    void unshift(const platform::lang::Value& item);
    platform::lang::Value shift();
    bool contains(const platform::lang::Value& item) const;
    // Calls `disposeItem` with each item; removes nothing. TypeError (the null
    // reference) without a callback on a non-empty collection, before any call.
    void dispose(const platform::lang::FunctionPtr& disposeItem);

  private:
    // TypeError (the null reference) while no descriptor suits the data.
    IListCollectionDataDescriptor& descriptor() const;

    platform::lang::Value _data = platform::lang::Value::null();
    IListCollectionDataDescriptorPtr _dataDescriptor;
};

using ListCollectionPtr = std::shared_ptr<ListCollection>;

} // namespace ui::data
