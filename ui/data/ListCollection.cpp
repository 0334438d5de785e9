/*
 * Keeps one data value together with a descriptor that knows how to read and change it, and tells
 * listeners about each change. Setting the data picks the descriptor by the kind of the value;
 * from then on reads and edits go through descriptor(), which throws when there is none. Edits
 * change the data first and dispatch afterwards, so listeners see the new contents. The
 * convenience methods are built on addItemAt, removeItemAt and getItemIndex and send their events
 * through them.
 */
#include "ui/data/ListCollection.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Vector.h"
#include "platform/lang/XMLList.h"
#include "scene/events/Event.h"
#include "ui/data/ArrayListCollectionDataDescriptor.h"
#include "ui/data/VectorIntListCollectionDataDescriptor.h"
#include "ui/data/VectorListCollectionDataDescriptor.h"
#include "ui/data/VectorNumberListCollectionDataDescriptor.h"
#include "ui/data/VectorUintListCollectionDataDescriptor.h"
#include "ui/data/XMLListListCollectionDataDescriptor.h"
#include "ui/events/CollectionEventType.h"

namespace ui::data {

using platform::lang::ClassInfo;
using platform::lang::Value;
using scene::events::Event;
using ui::events::CollectionEventType;

namespace {

// Replaces `current` by a new D unless it is one already.
template <typename D>
bool chooseDescriptor(const IListCollectionDataDescriptorPtr& current,
                      IListCollectionDataDescriptorPtr& chosen) {
    // A class derived from D counts as suitable too, so a specialised descriptor survives new data
    // of the same kind. With no current descriptor the cast gives null and a new D is made.
    if (dynamic_cast<D*>(current.get())) return false;
    chosen = std::make_shared<D>();
    return true;
}

} // namespace

ListCollection::ListCollection(const Value& data) {
    // During construction this runs the setData of this class, even when a subclass overrides it.
    // An empty array is truthy, so falsy data still ends with an array descriptor in place.
    setData(data.toBoolean() ? data : Value(platform::lang::Array::make()));
}

ListCollection::~ListCollection() = default;

ClassInfo& ListCollection::staticClassInfo() {
    static ClassInfo info("ui.data::ListCollection", &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

IListCollectionDataDescriptor& ListCollection::descriptor() const {
    if (!_dataDescriptor) throw platform::lang::nullObjectError();
    return *_dataDescriptor;
}

void ListCollection::setData(const Value& value) {
    // Loosely equal data counts as unchanged: the old value stays and no event is sent.
    if (value.looseEquals(_data)) return;
    if (!value.toBoolean()) {
        // The collection keeps its data, emptied.
        removeAll();
        return;
    }
    // Stored before the descriptor is set, because setDataDescriptor dispatches at once and its
    // listeners may already read the list through the new descriptor.
    _data = value;
    IListCollectionDataDescriptorPtr chosen;
    bool replace = false;
    if (value.isArray())
        replace = chooseDescriptor<ArrayListCollectionDataDescriptor>(_dataDescriptor, chosen);
    else if (value.asNative<platform::lang::VectorNumber>())
        replace = chooseDescriptor<VectorNumberListCollectionDataDescriptor>(_dataDescriptor, chosen);
    else if (value.asNative<platform::lang::VectorInt>())
        replace = chooseDescriptor<VectorIntListCollectionDataDescriptor>(_dataDescriptor, chosen);
    else if (value.asNative<platform::lang::VectorUint>())
        replace = chooseDescriptor<VectorUintListCollectionDataDescriptor>(_dataDescriptor, chosen);
    else if (value.asNative<platform::lang::VectorAny>())
        replace = chooseDescriptor<VectorListCollectionDataDescriptor>(_dataDescriptor, chosen);
    else if (value.asNative<platform::lang::XMLList>())
        replace = chooseDescriptor<XMLListListCollectionDataDescriptor>(_dataDescriptor, chosen);
    // A new descriptor sends its own RESET and CHANGE, so listeners hear the pair from there and
    // again from the lines below.
    if (replace) setDataDescriptor(std::move(chosen));
    dispatchEventWith(CollectionEventType::RESET);
    dispatchEventWith(Event::CHANGE);
}

void ListCollection::setDataDescriptor(IListCollectionDataDescriptorPtr value) {
    if (_dataDescriptor == value) return;
    _dataDescriptor = std::move(value);
    dispatchEventWith(CollectionEventType::RESET);
    dispatchEventWith(Event::CHANGE);
}

int32_t ListCollection::length() const {
    return descriptor().getLength(_data);
}

void ListCollection::updateItemAt(int32_t index) {
    // Reports that the item itself was altered. The list is untouched, so there is no CHANGE here.
    dispatchEventWith(CollectionEventType::UPDATE_ITEM, false, Value(index));
}

Value ListCollection::getItemAt(int32_t index) const {
    return descriptor().getItemAt(_data, index);
}

int32_t ListCollection::getItemIndex(const Value& item) const {
    return descriptor().getItemIndex(_data, item);
}

void ListCollection::addItemAt(const Value& item, int32_t index) {
    descriptor().addItemAt(_data, item, index);
    dispatchEventWith(Event::CHANGE);
    // Carries the index as the caller gave it: adding at 99 to an array of 3 items appends at
    // position 3 but reports 99.
    dispatchEventWith(CollectionEventType::ADD_ITEM, false, Value(index));
}

Value ListCollection::removeItemAt(int32_t index) {
    // Kept in a local for the return value, since the data no longer holds it when the listeners
    // run.
    Value item = descriptor().removeItemAt(_data, index);
    dispatchEventWith(Event::CHANGE);
    dispatchEventWith(CollectionEventType::REMOVE_ITEM, false, Value(index));
    return item;
}

void ListCollection::removeItem(const Value& item) {
    const int32_t index = getItemIndex(item);
    // An item that is not found changes nothing and sends no event; otherwise only the position
    // found is removed, and further duplicates stay.
    if (index >= 0) removeItemAt(index);
}

void ListCollection::removeAll() {
    // An already empty list stays silent. This also keeps setData with a falsy value from sending
    // events when there was nothing to empty.
    if (length() == 0) return;
    descriptor().removeAll(_data);
    dispatchEventWith(Event::CHANGE);
    dispatchEventWith(CollectionEventType::RESET);
}

void ListCollection::setItemAt(const Value& item, int32_t index) {
    descriptor().setItemAt(_data, item, index);
    dispatchEventWith(Event::CHANGE);
    dispatchEventWith(CollectionEventType::REPLACE_ITEM, false, Value(index));
}

void ListCollection::addItem(const Value& item) {
    addItemAt(item, length());
}

void ListCollection::addAll(const ListCollection& collection) {
    const int32_t count = collection.length();
    for (int32_t i = 0; i < count; ++i)
        addItem(collection.getItemAt(i));
}

void ListCollection::addAllAt(const ListCollection& collection, int32_t index) {
    const int32_t count = collection.length();
    // Moving the position along with i keeps the order: two items added at 2 are inserted at 2 and
    // then 3. Each one sends its own pair of events.
    for (int32_t i = 0; i < count; ++i)
        addItemAt(collection.getItemAt(i), index + i);
}

Value ListCollection::pop() {
    // On an empty array this passes -1, which the array descriptor turns into position 0; nothing
    // is removed and null comes back.
    return removeItemAt(length() - 1);
}

void ListCollection::unshift(const Value& item) {
    addItemAt(item, 0);
}

Value ListCollection::shift() {
    return removeItemAt(0);
}

bool ListCollection::contains(const Value& item) const {
    return getItemIndex(item) >= 0;
}

void ListCollection::dispose(const platform::lang::FunctionPtr& disposeItem) {
    const int32_t count = length();
    if (count > 0 && !disposeItem) throw platform::lang::nullObjectError();
    // The count is fixed before the first call, while each item is read just before its own call.
    for (int32_t i = 0; i < count; ++i) {
        const Value item = getItemAt(i);
        disposeItem->call(item);
    }
}

} // namespace ui::data
