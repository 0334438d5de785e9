/*
 * Gives the hash and equality for tables keyed by a Value. The two must agree: keys that compare
 * equal need the same hash. NaN has many bit patterns and zero has two, so both are folded to one
 * hash before the double itself is hashed.
 */
#include "util/data/ValueKey.h"

#include <cmath>
#include <functional>

namespace util::data {

using platform::lang::Value;
using platform::lang::ValueType;

size_t ValueKeyHash::operator()(const Value& v) const {
    if (v.isNumber()) {
        double d = v.asNumber();
        if (std::isnan(d)) return 0x7ff8;
        if (d == 0) d = 0; // -0 and 0 are one key
        return std::hash<double>{}(d);
    }
    switch (v.type()) {
    case ValueType::Undefined:
        return 1;
    case ValueType::Null:
        return 2;
    case ValueType::Boolean:
        return v.asBool() ? 3 : 4;
    case ValueType::String:
        return std::hash<std::string>{}(v.asString());
    default:
        return std::hash<const void*>{}(v.identity());
    }
}

bool ValueKeyEqual::operator()(const Value& a, const Value& b) const {
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber()) && std::isnan(b.asNumber())) return true;
    return a.strictEquals(b);
}

} // namespace util::data
