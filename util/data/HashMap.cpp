/*
 * Keeps every stored key in two places: a hash table that finds values and a key list that holds
 * the order of first storing. put and removeAt change both together, and the two must hold the
 * same keys. The listings walk the list and fetch each value through the table.
 */
#include "util/data/HashMap.h"

#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

namespace util::data {

using platform::lang::Value;

void HashMap::put(const Value& key, const Value& value) {
    if (key.isNull() || key.isUndefined())
        throw platform::lang::ArgumentError("cannot put a value with undefined or null key!");
    // A key already listed keeps its place: storing a, b, then a again leaves the order a, b, with
    // the new value for a.
    if (!containsKey(key)) _keyList->push_back(key);
    _dict[key] = value.isUndefined() ? Value::null() : value;
}

// Null means either no entry or a stored null; containsKey tells the two apart.
Value HashMap::get(const Value& key) const {
    auto it = _dict.find(key);
    if (it == _dict.end()) return Value::null();
    return it->second;
}

bool HashMap::containsKey(const Value& key) const {
    ValueKeyEqual same;
    for (const Value& k : *_keyList) {
        if (same(k, key)) return true;
    }
    return false;
}

bool HashMap::containsValue(const Value& value) const {
    for (const auto& [k, v] : _dict) {
        if (v.strictEquals(value)) return true;
    }
    return false;
}

// Gives a position, not a key: with values 5, 7, 7 in key order, 7 is found at 1. Listed keys
// without a table entry are not counted.
int32_t HashMap::indexOf(const Value& value) const {
    // The table is walked in key order, which is one admissible table order.
    int32_t index = 0;
    for (const Value& k : *_keyList) {
        auto it = _dict.find(k);
        if (it != _dict.end()) {
            if (it->second.looseEquals(value)) return index;
            ++index;
        }
    }
    return -1;
}

void HashMap::removeAt(const Value& key) {
    ValueKeyEqual same;
    for (auto it = _keyList->begin(); it != _keyList->end(); ++it) {
        if (same(*it, key)) {
            _keyList->erase(it);
            break;
        }
    }
    _dict.erase(key);
}

void HashMap::clear() {
    _keyList->clear();
    // A fresh list parts the map from earlier holders, who do not see keys added later.
    _keyList = std::make_shared<std::vector<Value>>();
    _dict.clear();
}

HashMap HashMap::clone() const {
    HashMap copy;
    for (const Value& k : *_keyList) {
        // Listed first, so put finds the key and only fills the table.
        copy._keyList->push_back(k);
        copy.put(k, get(k));
    }
    return copy;
}

std::string HashMap::toString() const {
    std::string out = "HashMap Content:\n";
    for (const Value& k : *_keyList) {
        out += k.toString();
        out += " -> ";
        out += get(k).toString();
        out += '\n';
    }
    return out;
}

std::vector<Value> HashMap::get_ValyeArray() const {
    std::vector<Value> values;
    values.reserve(_keyList->size());
    for (const Value& k : *_keyList)
        values.push_back(get(k));
    return values;
}

std::vector<Value> HashMap::get_keyValyeArray() const {
    std::vector<Value> records;
    records.reserve(_keyList->size());
    for (const Value& k : *_keyList)
        records.emplace_back(platform::lang::Object::make({{"key", k}, {"value", get(k)}}));
    return records;
}

} // namespace util::data
