// Strict (===) and loose (==) equality after ECMAScript.
#include "platform/lang/Value.h"

namespace platform::lang {

namespace {
// Relies on the order of ValueType: the object kinds start at Array and run to the end, so a new
// primitive kind has to be placed before Array.
bool isObjectKind(ValueType t) {
    return t >= ValueType::Array;
}
} // namespace

bool Value::strictEquals(const Value& other) const {
    // Has to come before the type test, since Int 1 and Number 1.0 carry different tags yet are
    // equal.
    if (isNumber() && other.isNumber()) return asNumber() == other.asNumber(); // NaN != NaN, 0 == -0
    if (type() != other.type()) return false;
    switch (type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return true;
    case ValueType::Boolean:
        return asBool() == other.asBool();
    case ValueType::String:
        return asString() == other.asString();
    default:
        // Objects are equal only when they are the same instance; two arrays with the same items
        // differ.
        return identity() == other.identity();
    }
}

bool Value::looseEquals(const Value& other) const {
    if (type() == other.type() || (isNumber() && other.isNumber())) return strictEquals(other);
    if (isNullish() && other.isNullish()) return true;
    // Without this, null would convert to 0 further down and equal 0 or false.
    if (isNullish() || other.isNullish()) return false;
    if (isNumber() && other.isString()) return asNumber() == other.toNumber();
    if (isString() && other.isNumber()) return toNumber() == other.asNumber();
    // A Boolean becomes a number and the comparison restarts: true against "1" turns into 1
    // against "1", which is true.
    if (isBoolean()) return Value(toNumber()).looseEquals(other);
    if (other.isBoolean()) return looseEquals(Value(other.toNumber()));
    // An object against a primitive compares through the object's text form.
    if (isObjectKind(type()) && !isObjectKind(other.type())) return Value(toString()).looseEquals(other);
    if (!isObjectKind(type()) && isObjectKind(other.type())) return looseEquals(Value(other.toString()));
    // Only two object kinds of different type get here, and they cannot be the same object.
    return false;
}

} // namespace platform::lang
