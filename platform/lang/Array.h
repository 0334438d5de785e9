#pragma once

#include "platform/lang/Value.h"

#include <vector>

namespace platform::lang {

// A dense array that may have holes (indices never assigned). A hole reads as
// undefined but is not "present": serialisers and for-each loops tell them apart.
// Named members (an "associative" array) live in a lazily made side object.
class Array {
  public:
    Array() = default;
    explicit Array(std::vector<Value> items) : mItems(std::move(items)) {}
    static ArrayPtr make() { return std::make_shared<Array>(); }
    static ArrayPtr make(std::initializer_list<Value> items);
    static ArrayPtr make(std::vector<Value> items) { return std::make_shared<Array>(std::move(items)); }

    // Whether `name` is an index: the canonical decimal text (no sign, no leading
    // zero) of an integer below 2^32 - 1.
    static bool parseIndex(std::string_view name, uint32_t& index);

    uint32_t length() const { return static_cast<uint32_t>(mItems.size()); }
    // Growing leaves holes; shrinking drops the tail.
    void setLength(uint32_t n);

    Value get(uint32_t i) const { return i < mItems.size() ? mItems[i] : Value(); }
    // Assigning past the end grows the array, leaving holes in between.
    void set(uint32_t i, Value v);
    bool hasIndex(uint32_t i) const;
    bool isHole(uint32_t i) const { return i < mItems.size() && !hasIndex(i); }
    void deleteIndex(uint32_t i);

    void push(Value v);
    Value pop();
    Value shift();
    void unshift(Value v);
    void insert(uint32_t i, Value v);
    // Removes `count` items at `start` and inserts `items` there; returns the removed ones.
    std::vector<Value> splice(uint32_t start, uint32_t count, const std::vector<Value>& items = {});
    int32_t indexOf(const Value& v, int32_t from = 0) const;
    std::string join(std::string_view separator = ",") const;

    const std::vector<Value>& items() const { return mItems; }

    // Named members: an array used as a map.
    Object& named();
    const Object* namedOrNull() const { return mNamed.get(); }

  private:
    std::vector<Value> mItems;
    // Empty while the array has no holes, so the common case costs nothing.
    std::vector<bool> mHoles;
    std::shared_ptr<Object> mNamed;
};

} // namespace platform::lang
