/*
 * Applies the collection's operations straight to a runtime array passed in with each call, so
 * nothing is remembered between calls. Each operation first checks that the value is an array and
 * only then touches it. Insertion and removal turn the index into a splice position, while reading
 * and replacing take the index as given, so a negative index means different things to the two
 * groups.
 */
#include "ui/data/ArrayListCollectionDataDescriptor.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassText.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

#include <string>

namespace ui::data {

using platform::lang::Value;

namespace {

// Where a splice starts: a negative index counts back from the end, never below
// 0; an index beyond the end means the end.
uint32_t spliceStart(int32_t index, uint32_t length) {
    const int64_t n = length;
    // With length 5, index -2 gives 3, -9 gives -4 and then 0, and 7 gives 5. The 64-bit type
    // keeps the sum from overflowing.
    int64_t start = index < 0 ? index + n : index;
    if (start < 0) start = 0;
    if (start > n) start = n;
    return static_cast<uint32_t>(start);
}

} // namespace

void ArrayListCollectionDataDescriptor::checkForCorrectDataType(const Value& data) {
    if (!data.isArray())
        throw platform::lang::IllegalOperationError("Expected Array. Received " +
                                                    platform::lang::classTextOf(data) + " instead.");
}

int32_t ArrayListCollectionDataDescriptor::getLength(const Value& data) {
    checkForCorrectDataType(data);
    return static_cast<int32_t>(data.asArray()->length());
}

Value ArrayListCollectionDataDescriptor::getItemAt(const Value& data, int32_t index) {
    checkForCorrectDataType(data);
    // Must come before the cast below, which would turn -1 into 4294967295.
    if (index < 0) return Value::null();
    Value item = data.asArray()->get(static_cast<uint32_t>(index));
    return item.isUndefined() ? Value::null() : item;
}

void ArrayListCollectionDataDescriptor::setItemAt(const Value& data, const Value& item, int32_t index) {
    checkForCorrectDataType(data);
    // A negative index names a dynamic member of the array, as the runtime has it.
    if (index < 0)
        data.asArray()->named().set(std::to_string(index), item);
    else
        data.asArray()->set(static_cast<uint32_t>(index), item);
}

void ArrayListCollectionDataDescriptor::addItemAt(const Value& data, const Value& item, int32_t index) {
    checkForCorrectDataType(data);
    const auto& array = data.asArray();
    array->splice(spliceStart(index, array->length()), 0, {item});
}

Value ArrayListCollectionDataDescriptor::removeItemAt(const Value& data, int32_t index) {
    checkForCorrectDataType(data);
    const auto& array = data.asArray();
    // On 3 items, index -1 removes the last one. An index at or beyond the end removes nothing, so
    // the result can be empty and is tested before front() is used.
    std::vector<Value> removed = array->splice(spliceStart(index, array->length()), 1);
    if (removed.empty() || removed.front().isUndefined()) return Value::null();
    return removed.front();
}

void ArrayListCollectionDataDescriptor::removeAll(const Value& data) {
    checkForCorrectDataType(data);
    data.asArray()->setLength(0);
}

int32_t ArrayListCollectionDataDescriptor::getItemIndex(const Value& data, const Value& item) {
    checkForCorrectDataType(data);
    return data.asArray()->indexOf(item);
}

} // namespace ui::data
