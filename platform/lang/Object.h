#pragma once

#include "platform/lang/Value.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::lang {

// A dynamic object: members are kept in the order they were first set, which is
// the order for-in, JSON and AMF see them in.
class Object {
  public:
    Object() = default;
    static ObjectPtr make() { return std::make_shared<Object>(); }
    static ObjectPtr make(std::initializer_list<std::pair<std::string, Value>> members);

    Value get(std::string_view name) const;
    bool has(std::string_view name) const;
    void set(std::string_view name, Value value);
    bool remove(std::string_view name);
    void clear();

    size_t size() const { return mMembers.size(); }
    bool empty() const { return mMembers.empty(); }
    const std::vector<std::pair<std::string, Value>>& members() const { return mMembers; }
    std::vector<std::string> keys() const;

    // The AMF alias of a typed object whose class this program does not know; empty
    // for plain objects. Kept so that reading and writing such an object round-trips.
    const std::string& className() const { return mClassName; }
    void setClassName(std::string name) { mClassName = std::move(name); }

  private:
    const Value* find(std::string_view name) const;

    std::vector<std::pair<std::string, Value>> mMembers;
    // Index by name, built only once an object grows past a few members; small
    // objects are searched linearly, which is faster and allocates nothing.
    std::unordered_map<std::string, size_t> mIndex;
    std::string mClassName;
};

} // namespace platform::lang
