/*
 * Stores name and node pairs in a vector and searches it from the front, so entry order is kept.
 */
#include "tween/core/PropLookup.h"

#include "tween/core/PropTween.h"

namespace tween::core {

// The raw pointer does not own the node; use get to keep it alive.
PropTween* PropLookup::find(std::string_view name) const {
    return get(name).get();
}

PropTweenPtr PropLookup::get(std::string_view name) const {
    for (auto& [k, v] : mEntries)
        if (k == name) return v;
    return nullptr;
}

void PropLookup::set(std::string_view name, PropTweenPtr node) {
    for (auto& [k, v] : mEntries) {
        if (k == name) {
            // Replacing in place keeps the name's position and leaves names unique, so get and
            // remove can stop at the first match.
            v = std::move(node);
            return;
        }
    }
    mEntries.emplace_back(std::string(name), std::move(node));
}

bool PropLookup::remove(std::string_view name) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->first == name) {
            mEntries.erase(it);
            return true;
        }
    }
    return false;
}

NameSet PropLookup::names() const {
    NameSet set;
    for (auto& [k, v] : mEntries)
        set.add(k);
    return set;
}

} // namespace tween::core
