#pragma once

#include "platform/lang/Value.h"

#include <memory>
#include <vector>

namespace ui::skins {

// The map from a state (a key of any kind) to a value behind the state value
// selectors. Object keys are held weakly: an entry goes away with its key, so a
// selector never keeps a state object alive nor answers for a dead one. A few
// states per control make a linear search the cheapest lookup.
class StateValueMap {
  public:
    void set(const platform::lang::Value& state, platform::lang::Value value);
    // The removed value, or null when the state had none.
    platform::lang::Value remove(const platform::lang::Value& state);
    // The state's value, or null.
    platform::lang::Value get(const platform::lang::Value& state) const;
    size_t size() const;

  private:
    struct Entry {
        platform::lang::Value key; // primitive keys only; object keys live in `life`
        const void* identity = nullptr;
        std::weak_ptr<const void> life;
        platform::lang::Value value;
    };

    const Entry* find(const platform::lang::Value& state) const;
    void purge();

    std::vector<Entry> mEntries;
};

} // namespace ui::skins
