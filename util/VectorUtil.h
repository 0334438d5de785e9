#pragma once

#include "platform/lang/NumberFormat.h"
#include "platform/lang/Value.h"
#include "util/TraceChannel.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace util {

// Static operations on sequences, typed vectors and vectors of dynamic values
// alike. Strict equality is === for values and == for typed elements; loose
// equality converts between kinds for values (1 == "1").
class VectorUtil {
  public:
    template <typename T> static bool arrayContainsValue(const std::vector<T>& arr, const T& value) {
        for (const T& e : arr) {
            if (strictlyEqual(e, value)) return true;
        }
        return false;
    }

    template <typename T> static void removeValueFromArray(std::vector<T>& arr, const T& value) {
        for (size_t i = arr.size(); i-- > 0;) {
            if (strictlyEqual(arr[i], value)) arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Nothing (the runtime's undefined) when index_ is outside the sequence.
    template <typename T> static std::optional<T> removeValueFromIndex(std::vector<T>& arr, int64_t index_) {
        if (index_ < 0 || index_ >= static_cast<int64_t>(arr.size())) return std::nullopt;
        T removed = std::move(arr[static_cast<size_t>(index_)]);
        arr.erase(arr.begin() + index_);
        return removed;
    }

    template <typename T> static std::vector<T> createUniqueCopy(const std::vector<T>& a) {
        std::vector<T> out;
        for (const T& e : a) {
            T item = undefinedAsNull(e);
            if (!arrayContainsValue(out, item)) out.push_back(std::move(item));
        }
        return out;
    }

    template <typename T> static std::vector<T> copyArray(const std::vector<T>& arr) { return arr; }

    template <typename T> static bool arraysAreEqual(const std::vector<T>& arr1, const std::vector<T>& arr2) {
        if (arr1.size() != arr2.size()) return false;
        for (size_t i = 0; i < arr1.size(); ++i) {
            if (!strictlyEqual(arr1[i], arr2[i])) return false;
        }
        return true;
    }

    // Empties arr in place; capacity stays, so a reused vector allocates no more.
    template <typename T> static void clear(std::vector<T>* arr) {
        if (arr && !arr->empty()) arr->clear();
    }

    template <typename T> static void print(const std::vector<T>& arr) {
        if (!TraceChannel::enabled()) return;
        for (size_t i = 0; i < arr.size(); ++i)
            TraceChannel::write(std::to_string(i) + ":" + text(arr[i]));
    }

    template <typename T> static int32_t getIndexFromValue(const std::vector<T>& arr_, const T& value_) {
        for (size_t i = 0; i < arr_.size(); ++i) {
            if (looselyEqual(arr_[i], value_)) return static_cast<int32_t>(i);
        }
        return -1;
    }

    // Exchanges only its own parameters, so the caller sees no change.
    template <typename T> static void swapObj(T obj1, T obj2) { std::swap(obj1, obj2); }

    template <typename T> static void swapArrObj(std::vector<T>& arr, const T& obj1, const T& obj2) {
        int32_t i1 = getIndexFromValue(arr, obj1);
        int32_t i2 = getIndexFromValue(arr, obj2);
        if (i1 < 0 || i2 < 0) return;
        T a = obj1;
        T b = obj2;
        arr[static_cast<size_t>(i1)] = std::move(b);
        arr[static_cast<size_t>(i2)] = std::move(a);
    }

    template <typename T> static void swapArrInd(std::vector<T>& arr, int64_t ind1, int64_t ind2) {
        int64_t n = static_cast<int64_t>(arr.size());
        if (ind1 >= 0 && ind2 >= 0 && ind1 < n && ind2 < n)
            std::swap(arr[static_cast<size_t>(ind1)], arr[static_cast<size_t>(ind2)]);
    }

    // Moves the element at ind1 in front of the element at ind2 (to the end
    // when ind2 is past it, to the front when negative). arr itself is
    // reordered, so it keeps every element, and a copy of it is returned.
    template <typename T>
    static std::vector<T> swapChaArrInd(std::vector<T>& arr, int64_t ind1, int64_t ind2) {
        int64_t n = static_cast<int64_t>(arr.size());
        if (ind1 < 0 || ind1 >= n) return arr;
        if (ind2 >= 0 && ind2 < n) {
            T d = arr[static_cast<size_t>(ind1)];
            T e = arr[static_cast<size_t>(ind2)];
            removeValueFromIndex(arr, ind1);
            int32_t i = getIndexFromValue(arr, e);
            // With no match left (moved in front of itself) d goes back where it was.
            int64_t at = i < 0 ? ind1 : i;
            arr.insert(arr.begin() + at, std::move(d));
            return arr;
        }
        std::optional<T> d = removeValueFromIndex(arr, ind1);
        if (ind2 < 0)
            arr.insert(arr.begin(), std::move(*d));
        else
            arr.push_back(std::move(*d));
        return arr;
    }

  private:
    using Value = platform::lang::Value;

    template <typename T> static bool strictlyEqual(const T& a, const T& b) { return a == b; }
    static bool strictlyEqual(const Value& a, const Value& b) { return a.strictEquals(b); }
    template <typename T> static bool looselyEqual(const T& a, const T& b) { return a == b; }
    static bool looselyEqual(const Value& a, const Value& b) { return a.looseEquals(b); }
    template <typename T> static T undefinedAsNull(const T& e) { return e; }
    static Value undefinedAsNull(const Value& e) { return e.isUndefined() ? Value::null() : e; }

    template <typename T> static std::string text(const T& e) {
        if constexpr (std::is_same_v<T, bool>)
            return e ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<T>)
            return platform::lang::NumberFormat::toString(static_cast<double>(e));
        else if constexpr (std::is_same_v<T, Value>)
            return e.toString();
        else
            return std::string(e);
    }
};

} // namespace util
