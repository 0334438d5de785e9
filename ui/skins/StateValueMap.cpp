/*
 * Stores, finds and drops values by state in one vector that is searched from the front. A key of
 * an object kind is matched by identity and guarded by a weak pointer, and any other key is
 * matched by strict equality. Writing first erases the entries whose key object has died, while
 * reading leaves them in place and skips them.
 */
#include "ui/skins/StateValueMap.h"

#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>

namespace ui::skins {

using platform::lang::Value;
using platform::lang::ValueType;

namespace {

// The owner of an object key, or empty for a primitive one.
std::weak_ptr<const void> weakKeyOf(const Value& key) {
    switch (key.type()) {
    case ValueType::Array:
        return key.asArray();
    case ValueType::Object:
        return key.asObject();
    case ValueType::Function:
        return key.asFunction();
    case ValueType::ByteArray:
        return key.asByteArray();
    case ValueType::Native:
        return key.asNative();
    default:
        return {};
    }
}

// A native value that holds a null pointer counts as a primitive key. Its weak pointer would be
// expired from the start, so an entry tracked that way could never be found.
bool isObjectKey(const Value& key) {
    const ValueType t = key.type();
    return t == ValueType::Array || t == ValueType::Object || t == ValueType::Function ||
           t == ValueType::ByteArray || (t == ValueType::Native && key.asNative());
}

} // namespace

const StateValueMap::Entry* StateValueMap::find(const Value& state) const {
    const bool object = isObjectKey(state);
    for (const Entry& entry : mEntries) {
        if (object) {
            // A new object may be given the address of a dead one, so an equal identity counts
            // only while the entry's own key is alive.
            if (entry.identity == state.identity() && !entry.life.expired()) return &entry;
        } else if (!entry.identity && entry.key.strictEquals(state)) {
            return &entry;
        }
    }
    return nullptr;
}

void StateValueMap::purge() {
    // Both tests are needed: a primitive entry has an empty weak pointer, which also reports
    // expired, and only its null identity keeps it from being erased.
    std::erase_if(mEntries, [](const Entry& e) { return e.identity && e.life.expired(); });
}

void StateValueMap::set(const Value& state, Value value) {
    // Must run before find(), because erasing moves entries and would leave the found pointer
    // aimed at the wrong one.
    purge();
    if (const Entry* found = find(state)) {
        const_cast<Entry*>(found)->value = std::move(value);
        return;
    }
    Entry entry;
    if (isObjectKey(state)) {
        entry.identity = state.identity();
        entry.life = weakKeyOf(state);
    } else {
        entry.key = state;
    }
    entry.value = std::move(value);
    mEntries.push_back(std::move(entry));
}

Value StateValueMap::remove(const Value& state) {
    const Entry* found = find(state);
    if (!found) return Value::null();
    // Copied out first, since the erase destroys or overwrites this slot. The pointer's offset
    // from data() then gives the iterator to erase.
    Value removed = found->value;
    mEntries.erase(mEntries.begin() + (found - mEntries.data()));
    return removed;
}

Value StateValueMap::get(const Value& state) const {
    const Entry* found = find(state);
    return found ? found->value : Value::null();
}

size_t StateValueMap::size() const {
    // Being const, this cannot purge, so dead entries still in the vector are left out of the
    // count.
    return static_cast<size_t>(std::count_if(
        mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.identity || !e.life.expired(); }));
}

} // namespace ui::skins
