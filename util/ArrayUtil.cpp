/*
 * Searches, edits, copies and compares dynamic arrays, passing them through need() to reject null.
 * Edits act on the caller's array, while the copying methods build a new one whose elements are
 * not themselves cloned. The swaps by value and the move both find positions through
 * getIndexFromValue(), so they act on the first loose match.
 */
#include "util/ArrayUtil.h"

#include "util/NullCheck.h"
#include "util/TraceChannel.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"

#include <cmath>
#include <string>

namespace util {

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Value;

void ArrayUtil::clear(const ArrayPtr& arr) {
    if (arr && arr->length() > 0) arr->setLength(0);
}

bool ArrayUtil::arrayContainsValue(const ArrayPtr& arr, const Value& value) {
    return need(arr).indexOf(value) >= 0;
}

void ArrayUtil::removeValueFromArray(const ArrayPtr& arr, const Value& value) {
    // Walks backwards so that a removal shifts only elements already visited, and every match
    // goes. The test runs before the decrement, which ends the loop at 0 without the unsigned
    // index wrapping.
    for (uint32_t i = need(arr).length(); i-- > 0;)
        if (arr->get(i).strictEquals(value)) arr->splice(i, 1);
}

Value ArrayUtil::removeValueFromIndex(const ArrayPtr& arr, double index_) {
    double index = std::trunc(index_);
    // Written so that NaN fails. Truncation comes first, so 2.9 removes element 2 and -0.5 removes
    // element 0.
    if (!(index >= 0 && index < need(arr).length())) return Value();
    return arr->splice(static_cast<uint32_t>(index), 1).front();
}

ArrayPtr ArrayUtil::createUniqueCopy(const ArrayPtr& a) {
    ArrayPtr copy = Array::make();
    for (uint32_t i = 0; i < need(a).length(); ++i) {
        Value item = a->get(i);
        // Converted before the duplicate check, so that undefined and null count as one value and
        // leave a single null.
        if (item.isUndefined()) item = Value::null();
        if (!arrayContainsValue(copy, item)) copy->push(std::move(item));
    }
    return copy;
}

ArrayPtr ArrayUtil::copyArray(const ArrayPtr& arr) {
    ArrayPtr copy = Array::make();
    // The length is set up front because holes are skipped below; otherwise holes at the end would
    // shorten the copy.
    copy->setLength(need(arr).length());
    for (uint32_t i = 0; i < arr->length(); ++i)
        if (arr->hasIndex(i)) copy->set(i, arr->get(i));
    return copy;
}

// Compares position by position, so the same elements in another order are not equal.
bool ArrayUtil::arraysAreEqual(const ArrayPtr& arr1, const ArrayPtr& arr2) {
    if (need(arr1).length() != need(arr2).length()) return false;
    for (uint32_t i = 0; i < arr1->length(); ++i)
        if (!arr1->get(i).strictEquals(arr2->get(i))) return false;
    return true;
}

void ArrayUtil::print(const ArrayPtr& arr) {
    // Checked before the channel test, so that a null array fails whether or not tracing is on.
    need(arr);
    if (!TraceChannel::enabled()) return;
    for (uint32_t i = 0; i < arr->length(); ++i)
        TraceChannel::write(std::to_string(i) + ":" + arr->get(i).toString());
}

int32_t ArrayUtil::getIndexFromValue(const ArrayPtr& arr_, const Value& value_) {
    for (uint32_t i = 0; i < need(arr_).length(); ++i)
        if (arr_->get(i).looseEquals(value_)) return static_cast<int32_t>(i);
    return -1;
}

void ArrayUtil::swapArrObj(const ArrayPtr& arr, const Value& obj1, const Value& obj2) {
    // Both positions are found before anything is written. Swapping 1 and 3 in [1, 2, 3] first
    // gives [3, 2, 3], where a later search for 3 would stop at index 0.
    int32_t i1 = getIndexFromValue(arr, obj1);
    int32_t i2 = getIndexFromValue(arr, obj2);
    if (i1 < 0 || i2 < 0) return;
    arr->set(static_cast<uint32_t>(i1), obj2);
    arr->set(static_cast<uint32_t>(i2), obj1);
}

void ArrayUtil::swapArrInd(const ArrayPtr& arr, int32_t ind1, int32_t ind2) {
    need(arr);
    if (ind1 < 0 || ind2 < 0) return;
    // Both elements are read before either is written, so neither is lost, even when the two
    // indexes are the same.
    Value first = arr->get(static_cast<uint32_t>(ind1));
    Value second = arr->get(static_cast<uint32_t>(ind2));
    arr->set(static_cast<uint32_t>(ind1), std::move(second));
    arr->set(static_cast<uint32_t>(ind2), std::move(first));
}

ArrayPtr ArrayUtil::swapChaArrInd(const ArrayPtr& arr, int32_t ind1, int32_t ind2) {
    auto length = static_cast<int64_t>(need(arr).length());
    if (ind1 < 0 || ind1 >= length) return arr;
    Value moved = arr->get(static_cast<uint32_t>(ind1));
    // The target is read before the removal shifts the indexes. Moving 0 to 2 in [A, B, C, D]
    // remembers C, leaves [B, C, D], finds C at 1 and gives [B, A, C, D].
    Value target = ind2 >= 0 ? arr->get(static_cast<uint32_t>(ind2)) : Value();
    arr->splice(static_cast<uint32_t>(ind1), 1);
    // Compared with the length before the removal, so an ind2 naming the old last element still
    // inserts before that element rather than at the end.
    if (ind2 >= length) {
        arr->push(std::move(moved));
    } else if (ind2 < 0) {
        arr->unshift(std::move(moved));
    } else {
        // The first element equal to the target, so an equal one before it wins;
        // with none left (the element moved onto itself) it goes back where it was.
        int32_t at = getIndexFromValue(arr, target);
        arr->insert(static_cast<uint32_t>(at >= 0 ? at : ind1), std::move(moved));
    }
    return copyArray(arr);
}

} // namespace util
