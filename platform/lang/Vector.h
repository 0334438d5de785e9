#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::lang {

// The runtime's typed vectors: a dense list of one element type. Unlike an Array
// a vector has no holes and refuses an index outside its bounds with a RangeError;
// writing at exactly its length appends.
template <typename T> struct VectorTraits;

template <> struct VectorTraits<int32_t> {
    static constexpr const char* NAME = "__AS3__.vec::Vector.<int>";
    static int32_t coerce(const Value& v) { return v.toInt32(); }
    static Value box(int32_t v) { return Value(v); }
    static bool same(int32_t a, int32_t b) { return a == b; }
};
template <> struct VectorTraits<uint32_t> {
    static constexpr const char* NAME = "__AS3__.vec::Vector.<uint>";
    static uint32_t coerce(const Value& v) { return v.toUint32(); }
    static Value box(uint32_t v) { return Value(v); }
    static bool same(uint32_t a, uint32_t b) { return a == b; }
};
template <> struct VectorTraits<double> {
    static constexpr const char* NAME = "__AS3__.vec::Vector.<Number>";
    static double coerce(const Value& v) { return v.toNumber(); }
    static Value box(double v) { return Value(v); }
    // NaN is never found, as with the runtime's strict equality.
    static bool same(double a, double b) { return a == b; }
};
template <> struct VectorTraits<Value> {
    static constexpr const char* NAME = "__AS3__.vec::Vector.<*>";
    static Value coerce(const Value& v) { return v; }
    static Value box(const Value& v) { return v; }
    static bool same(const Value& a, const Value& b) { return a.strictEquals(b); }
};

// RangeError 1125, the runtime's text for an index outside a vector.
[[noreturn]] void throwVectorIndexError(int64_t index, uint32_t length);

template <typename T> class Vector : public NativeObject {
  public:
    using Traits = VectorTraits<T>;

    Vector() = default;
    explicit Vector(std::vector<T> items) : mItems(std::move(items)) {}
    static std::shared_ptr<Vector> make(std::vector<T> items = {}) {
        return std::make_shared<Vector>(std::move(items));
    }

    static ClassInfo& staticClassInfo() {
        static ClassInfo info(Traits::NAME, &NativeObject::staticClassInfo());
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

    uint32_t length() const { return static_cast<uint32_t>(mItems.size()); }
    const std::vector<T>& items() const { return mItems; }

    const T& at(int64_t index) const {
        if (index < 0 || index >= static_cast<int64_t>(mItems.size())) throwVectorIndexError(index, length());
        return mItems[static_cast<size_t>(index)];
    }
    // An index equal to the length appends; beyond it is a RangeError.
    void set(int64_t index, T value) {
        if (index < 0 || index > static_cast<int64_t>(mItems.size())) throwVectorIndexError(index, length());
        if (index == static_cast<int64_t>(mItems.size()))
            mItems.push_back(std::move(value));
        else
            mItems[static_cast<size_t>(index)] = std::move(value);
    }
    // Splice semantics: a negative index counts back from the end (never below 0),
    // one past the end appends.
    void insertAt(int64_t index, T value) {
        mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(spliceStart(index)), std::move(value));
    }
    // Splice semantics as insertAt; removing nothing (an empty vector, an index at
    // or beyond the end) is a RangeError.
    T removeAt(int64_t index) {
        const size_t start = spliceStart(index);
        if (start >= mItems.size()) throwVectorIndexError(index, length());
        T removed = std::move(mItems[start]);
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(start));
        return removed;
    }
    int32_t indexOf(const T& item) const {
        for (size_t i = 0; i < mItems.size(); ++i)
            if (Traits::same(mItems[i], item)) return static_cast<int32_t>(i);
        return -1;
    }
    void clear() { mItems.clear(); }
    void push(T value) { mItems.push_back(std::move(value)); }

  private:
    size_t spliceStart(int64_t index) const {
        const int64_t n = static_cast<int64_t>(mItems.size());
        if (index < 0) return static_cast<size_t>(index + n < 0 ? 0 : index + n);
        return static_cast<size_t>(index > n ? n : index);
    }

    std::vector<T> mItems;
};

using VectorInt = Vector<int32_t>;
using VectorUint = Vector<uint32_t>;
using VectorNumber = Vector<double>;
using VectorAny = Vector<Value>;

} // namespace platform::lang
