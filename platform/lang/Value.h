#pragma once

#include "platform/lang/Forward.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform::lang {

enum class ValueType : uint8_t {
    Undefined,
    Null,
    Boolean,
    Int,
    UInt,
    Number,
    String,
    Array,
    Object,
    Function,
    ByteArray,
    Native,
};

struct NullTag {
    bool operator==(const NullTag&) const = default;
};

// The one dynamic value of the whole program. Typed C++ code keeps its own types;
// a Value appears wherever the original language passed "anything": property bags,
// tween targets, notification bodies, JSON/AMF data and listener arguments.
// Conversions follow ECMAScript and all live in ValueConvert.cpp.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) : mData(NullTag{}) {}
    // Only a real bool becomes a Boolean; a pointer never does.
    template <typename T>
    requires std::same_as<T, bool> Value(T b) : mData(b) {}
    Value(int32_t i) : mData(i) {}
    Value(uint32_t u) : mData(u) {}
    Value(int64_t i) : mData(static_cast<double>(i)) {}
    Value(uint64_t u) : mData(static_cast<double>(u)) {}
    Value(double d) : mData(d) {}
    Value(float f) : mData(static_cast<double>(f)) {}
    Value(const char* s) : mData(std::string(s)) {}
    Value(std::string s) : mData(std::move(s)) {}
    Value(std::string_view s) : mData(std::string(s)) {}
    Value(ArrayPtr a);
    Value(ObjectPtr o);
    Value(FunctionPtr f);
    Value(std::shared_ptr<utils::ByteArray> b);
    Value(NativePtr n);
    template <typename T>
    requires(std::is_base_of_v<NativeObject, T> && !std::is_same_v<T, NativeObject>)
        Value(std::shared_ptr<T> n)
        : Value(std::static_pointer_cast<NativeObject>(std::move(n))) {}

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }

    ValueType type() const { return static_cast<ValueType>(mData.index()); }
    bool isUndefined() const { return type() == ValueType::Undefined; }
    bool isNull() const { return type() == ValueType::Null; }
    // Undefined, null, or an object handle that holds nothing.
    bool isNullish() const;
    bool isBoolean() const { return type() == ValueType::Boolean; }
    bool isInt() const { return type() == ValueType::Int; }
    bool isUInt() const { return type() == ValueType::UInt; }
    bool isNumber() const;
    bool isString() const { return type() == ValueType::String; }
    bool isArray() const { return type() == ValueType::Array; }
    bool isObject() const { return type() == ValueType::Object; }
    bool isFunction() const { return type() == ValueType::Function; }
    bool isByteArray() const { return type() == ValueType::ByteArray; }
    bool isNative() const { return type() == ValueType::Native; }

    // Exact accessors: the value must already be of that kind (checked).
    bool asBool() const;
    int32_t asInt() const;
    uint32_t asUInt() const;
    double asNumber() const; // any numeric kind
    const std::string& asString() const;
    const ArrayPtr& asArray() const;
    const ObjectPtr& asObject() const;
    const FunctionPtr& asFunction() const;
    const std::shared_ptr<utils::ByteArray>& asByteArray() const;
    const NativePtr& asNative() const;
    template <typename T> std::shared_ptr<T> asNative() const {
        if (!isNative()) return nullptr;
        return std::dynamic_pointer_cast<T>(std::get<NativePtr>(mData));
    }

    // ECMAScript conversions (ValueConvert.cpp).
    double toNumber() const;
    int32_t toInt32() const;
    uint32_t toUint32() const;
    bool toBoolean() const;
    std::string toString() const;

    // Comparisons (ValueCompare.cpp). operator== is strict equality (===).
    bool strictEquals(const Value& other) const;
    bool looseEquals(const Value& other) const;
    bool operator==(const Value& other) const { return strictEquals(other); }

    // Property access by name: dynamic members of objects, array indices and
    // "length", and the class tables of native objects (ValueProperty.cpp).
    // get() of an unknown name gives undefined; set() reports whether it took.
    Value get(std::string_view name) const;
    bool set(std::string_view name, Value value) const;
    bool has(std::string_view name) const;

    // Identity of the referenced object, or null for primitives.
    const void* identity() const;

  private:
    using Data = std::variant<std::monostate, NullTag, bool, int32_t, uint32_t, double, std::string, ArrayPtr,
                              ObjectPtr, FunctionPtr, std::shared_ptr<utils::ByteArray>, NativePtr>;
    Data mData;
};

} // namespace platform::lang
