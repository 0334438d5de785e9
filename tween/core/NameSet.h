#pragma once

#include "platform/lang/Value.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tween::core {

// A set of property names in the order they were added: what kills, overwrites
// and rounding requests pass around ("an object whose keys are names").
class NameSet {
  public:
    NameSet() = default;
    NameSet(std::initializer_list<std::string> names) : mNames(names) {}
    // The own keys of an object (or the dynamic members of a native object), in order.
    static NameSet keysOf(const platform::lang::Value& value);

    bool has(std::string_view name) const {
        return std::find(mNames.begin(), mNames.end(), name) != mNames.end();
    }
    void add(std::string name) {
        if (!has(name)) mNames.push_back(std::move(name));
    }
    bool empty() const { return mNames.empty(); }
    size_t size() const { return mNames.size(); }
    const std::vector<std::string>& names() const { return mNames; }

  private:
    std::vector<std::string> mNames;
};

} // namespace tween::core
