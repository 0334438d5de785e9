// Every conversion of a Value lives here, after ECMAScript's ToNumber, ToInt32,
// ToUint32, ToBoolean and ToString.
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "platform/utils/ByteArray.h"

#include <cmath>
#include <limits>

namespace platform::lang {

// Undefined gives NaN while null gives 0, so the two behave differently in arithmetic even though
// they are loosely equal.
double Value::toNumber() const {
    switch (type()) {
    case ValueType::Undefined:
        return std::numeric_limits<double>::quiet_NaN();
    case ValueType::Null:
        return 0;
    case ValueType::Boolean:
        return std::get<bool>(mData) ? 1 : 0;
    case ValueType::Int:
    case ValueType::UInt:
    case ValueType::Number:
        return asNumber();
    case ValueType::String:
        return NumberFormat::parseNumber(std::get<std::string>(mData));
    default:
        // Objects convert through their text form, as ToPrimitive does.
        return NumberFormat::parseNumber(toString());
    }
}

namespace {
// ToUint32 without undefined behaviour: reduce modulo 2^32 in floating point first.
uint32_t wrapToUint32(double d) {
    // NaN and the infinities have no remainder to take and become 0.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first operand, so a negative remainder is shifted into range: -1
    // becomes 4294967295.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}
} // namespace

int32_t Value::toInt32() const {
    if (isInt()) return std::get<int32_t>(mData);
    // Reinterprets the wrapped 32 bits as signed, so 3000000000 becomes -1294967296.
    return static_cast<int32_t>(wrapToUint32(toNumber()));
}

uint32_t Value::toUint32() const {
    if (isUInt()) return std::get<uint32_t>(mData);
    // An Int also passes through the double, which holds it exactly, and a negative one wraps
    // around.
    return wrapToUint32(toNumber());
}

// Tests the stored kind directly instead of going through toNumber(), because the rules differ:
// the text "0" is true although its number is 0.
bool Value::toBoolean() const {
    switch (type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return false;
    case ValueType::Boolean:
        return std::get<bool>(mData);
    case ValueType::Int:
        return std::get<int32_t>(mData) != 0;
    case ValueType::UInt:
        return std::get<uint32_t>(mData) != 0;
    case ValueType::Number: {
        double d = std::get<double>(mData);
        // NaN needs its own test, since NaN != 0 holds and would otherwise count as true.
        return d != 0 && !std::isnan(d);
    }
    case ValueType::String:
        return !std::get<std::string>(mData).empty();
    default:
        // Objects are true whatever they contain, even an empty Array.
        return true;
    }
}

// toNumber() parses this text for object kinds, and looseEquals() compares it with primitives, so
// changing a form here affects both.
std::string Value::toString() const {
    switch (type()) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return std::get<bool>(mData) ? "true" : "false";
    case ValueType::Int:
        return std::to_string(std::get<int32_t>(mData));
    case ValueType::UInt:
        return std::to_string(std::get<uint32_t>(mData));
    case ValueType::Number:
        return NumberFormat::toString(std::get<double>(mData));
    case ValueType::String:
        return std::get<std::string>(mData);
    case ValueType::Array:
        return std::get<ArrayPtr>(mData)->join(",");
    case ValueType::Object:
        return "[object Object]";
    case ValueType::Function:
        return "function Function() {}";
    case ValueType::ByteArray:
        return std::get<std::shared_ptr<utils::ByteArray>>(mData)->toString();
    case ValueType::Native:
        return std::get<NativePtr>(mData)->toString();
    }
    // Each enumerator has returned above; this only keeps control from running off the end.
    return {};
}

} // namespace platform::lang
