/*
 * Finds entries by a backward scan; the pointer returned goes stale when a later `add` grows the
 * vector.
 */
#include "circuit/experimentalapparatus/MemberTable.h"

namespace circuit::experimentalapparatus {

const MemberTable::Entry* MemberTable::find(std::string_view name) const {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

} // namespace circuit::experimentalapparatus
