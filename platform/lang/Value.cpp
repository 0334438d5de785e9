/*
 * Fills a Value from object handles and gives its content back through checked accessors. The
 * variant's index doubles as the type tag, so each accessor tests the tag before reading the
 * matching alternative and otherwise ends in a TypeError. Numeric accessors are more lenient and
 * accept all three numeric kinds, handing the conversion to toInt32() and toUint32() where the
 * stored kind differs.
 */
#include "platform/lang/Value.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"

namespace platform::lang {

namespace {
// Being noreturn, it lets accessors finish on this call without a return value.
[[noreturn]] void wrongKind(const char* wanted) {
    throw TypeError(std::string("Error #1034: Type Coercion failed: value is not ") + wanted + ".", 1034);
}
} // namespace

// A null handle is stored as null so that every "is it null" test has one answer.
Value::Value(ArrayPtr a) : mData(NullTag{}) {
    if (a) mData = std::move(a);
}
Value::Value(ObjectPtr o) : mData(NullTag{}) {
    if (o) mData = std::move(o);
}
Value::Value(FunctionPtr f) : mData(NullTag{}) {
    if (f) mData = std::move(f);
}
Value::Value(std::shared_ptr<utils::ByteArray> b) : mData(NullTag{}) {
    if (b) mData = std::move(b);
}
Value::Value(NativePtr n) : mData(NullTag{}) {
    if (n) mData = std::move(n);
}

bool Value::isNullish() const {
    // Two tag tests are enough because the handle constructors turn an empty handle into Null.
    return isUndefined() || isNull();
}

bool Value::isNumber() const {
    auto t = type();
    return t == ValueType::Int || t == ValueType::UInt || t == ValueType::Number;
}

bool Value::asBool() const {
    if (!isBoolean()) wrongKind("a Boolean");
    return std::get<bool>(mData);
}

int32_t Value::asInt() const {
    if (isInt()) return std::get<int32_t>(mData);
    // Another numeric kind is converted rather than refused: a Number 3.7 gives 3 and a UInt
    // 4294967295 wraps to -1.
    if (isNumber()) return toInt32();
    wrongKind("an int");
}

uint32_t Value::asUInt() const {
    if (isUInt()) return std::get<uint32_t>(mData);
    // An Int of -1 comes out as 4294967295 here.
    if (isNumber()) return toUint32();
    wrongKind("a uint");
}

// Both 32-bit kinds fit a double exactly, so widening loses nothing.
double Value::asNumber() const {
    switch (type()) {
    case ValueType::Int:
        return std::get<int32_t>(mData);
    case ValueType::UInt:
        return std::get<uint32_t>(mData);
    case ValueType::Number:
        return std::get<double>(mData);
    default:
        wrongKind("a Number");
    }
}

// The reference points into this Value, so it is valid only while the Value lives and is not
// assigned to; the handle accessors below work the same way.
const std::string& Value::asString() const {
    if (!isString()) wrongKind("a String");
    return std::get<std::string>(mData);
}

const ArrayPtr& Value::asArray() const {
    if (!isArray()) wrongKind("an Array");
    return std::get<ArrayPtr>(mData);
}

const ObjectPtr& Value::asObject() const {
    if (!isObject()) wrongKind("an Object");
    return std::get<ObjectPtr>(mData);
}

const FunctionPtr& Value::asFunction() const {
    if (!isFunction()) wrongKind("a Function");
    return std::get<FunctionPtr>(mData);
}

const std::shared_ptr<utils::ByteArray>& Value::asByteArray() const {
    if (!isByteArray()) wrongKind("a ByteArray");
    return std::get<std::shared_ptr<utils::ByteArray>>(mData);
}

const NativePtr& Value::asNative() const {
    if (!isNative()) wrongKind("a native object");
    return std::get<NativePtr>(mData);
}

// The address is for comparison only and does not keep the object alive. strictEquals() uses it to
// tell whether two handles share one object.
const void* Value::identity() const {
    switch (type()) {
    case ValueType::Array:
        return std::get<ArrayPtr>(mData).get();
    case ValueType::Object:
        return std::get<ObjectPtr>(mData).get();
    case ValueType::Function:
        return std::get<FunctionPtr>(mData).get();
    case ValueType::ByteArray:
        return std::get<std::shared_ptr<utils::ByteArray>>(mData).get();
    case ValueType::Native:
        return std::get<NativePtr>(mData).get();
    default:
        return nullptr;
    }
}

} // namespace platform::lang
