#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <cstdint>

namespace util {

// Helpers over the runtime's dynamic arrays. Membership and removal compare
// strictly (===); the index lookups and swaps by value compare loosely (==).
// A null array throws the runtime's null-reference error, except in clear().
class ArrayUtil {
  public:
    ArrayUtil() = delete;

    // Empties the array in place; null is accepted and left alone.
    static void clear(const platform::lang::ArrayPtr& arr);
    static bool arrayContainsValue(const platform::lang::ArrayPtr& arr, const platform::lang::Value& value);
    static void removeValueFromArray(const platform::lang::ArrayPtr& arr, const platform::lang::Value& value);
    // Removes and returns the element at a valid index (a fraction is truncated);
    // otherwise undefined and no change.
    static platform::lang::Value removeValueFromIndex(const platform::lang::ArrayPtr& arr, double index_);
    // First occurrences only; undefined elements and holes become null.
    static platform::lang::ArrayPtr createUniqueCopy(const platform::lang::ArrayPtr& a);
    // Shallow copy; holes stay holes.
    static platform::lang::ArrayPtr copyArray(const platform::lang::ArrayPtr& arr);
    static bool arraysAreEqual(const platform::lang::ArrayPtr& arr1, const platform::lang::ArrayPtr& arr2);
    // One "index:element" line per element to the trace channel.
    static void print(const platform::lang::ArrayPtr& arr);
    static int32_t getIndexFromValue(const platform::lang::ArrayPtr& arr_,
                                     const platform::lang::Value& value_);
    // Stores each argument where the other was found; nothing when either is missing.
    static void swapArrObj(const platform::lang::ArrayPtr& arr, const platform::lang::Value& obj1,
                           const platform::lang::Value& obj2);
    // A negative index changes nothing; one past the end lengthens the array.
    static void swapArrInd(const platform::lang::ArrayPtr& arr, int32_t ind1, int32_t ind2);
    // Moves the element at ind1 to stand before the element that was at ind2 (to the
    // end when ind2 is past it, to the front when negative). `arr` itself is
    // reordered and a copy returned; an ind1 out of range returns `arr` unchanged.
    static platform::lang::ArrayPtr swapChaArrInd(const platform::lang::ArrayPtr& arr, int32_t ind1,
                                                  int32_t ind2);
};

} // namespace util
