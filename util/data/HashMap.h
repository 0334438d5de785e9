#pragma once

#include "platform/lang/Value.h"
#include "util/data/ValueKey.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace util::data {

// A map that remembers the order in which its keys were first stored: a hash
// table for lookups and a key list for every walk.
class HashMap {
  public:
    using Value = platform::lang::Value;
    using Table = std::unordered_map<Value, Value, ValueKeyHash, ValueKeyEqual>;

    HashMap() = default;

    // Throws ArgumentError for a null or undefined key. An undefined value is
    // stored as null.
    void put(const Value& key, const Value& value);
    Value get(const Value& key) const;
    bool containsKey(const Value& key) const;
    bool containsValue(const Value& value) const;
    int32_t indexOf(const Value& value) const;
    void removeAt(const Value& key);
    void clear();
    int32_t length() const { return static_cast<int32_t>(_keyList->size()); }
    bool isEmpty() const { return length() == 0; }
    HashMap clone() const;
    std::string toString() const;

    // The live table and key list. Changing either directly leaves keeping
    // them in step to the caller.
    Table& dict() { return _dict; }
    const std::shared_ptr<std::vector<Value>>& keyList() const { return _keyList; }
    void setKeyList(std::shared_ptr<std::vector<Value>> keys) { _keyList = std::move(keys); }

    std::vector<Value> get_ValyeArray() const;
    std::vector<Value> get_keyValyeArray() const;

  private:
    Table _dict;
    // Shared so that a list handed out earlier sees clear() empty it.
    std::shared_ptr<std::vector<Value>> _keyList = std::make_shared<std::vector<Value>>();
};

} // namespace util::data
