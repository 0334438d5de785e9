#pragma once

#include "platform/lang/Value.h"

#include <memory>
#include <string>
#include <type_traits>

namespace platform::lang {

// Moves a typed C++ value into and out of a Value; used by member-function
// bindings and by class property tables, so both convert the same way.
template <typename T> struct ValueCast;

template <> struct ValueCast<Value> {
    static Value from(const Value& v) { return v; }
    static Value to(Value v) { return v; }
};
template <> struct ValueCast<bool> {
    static bool from(const Value& v) { return v.toBoolean(); }
    static Value to(bool b) { return Value(b); }
};
template <> struct ValueCast<int32_t> {
    static int32_t from(const Value& v) { return v.toInt32(); }
    static Value to(int32_t i) { return Value(i); }
};
template <> struct ValueCast<uint32_t> {
    static uint32_t from(const Value& v) { return v.toUint32(); }
    static Value to(uint32_t u) { return Value(u); }
};
template <> struct ValueCast<double> {
    static double from(const Value& v) { return v.toNumber(); }
    static Value to(double d) { return Value(d); }
};
template <> struct ValueCast<float> {
    static float from(const Value& v) { return static_cast<float>(v.toNumber()); }
    static Value to(float d) { return Value(d); }
};
template <> struct ValueCast<std::string> {
    // null and undefined become the empty text rather than "null": typed string
    // members in C++ cannot hold null, and empty is what every caller wants.
    static std::string from(const Value& v) { return v.isNullish() ? std::string() : v.toString(); }
    static Value to(std::string s) { return Value(std::move(s)); }
};
template <typename T> struct ValueCast<std::shared_ptr<T>> {
    static std::shared_ptr<T> from(const Value& v) {
        if constexpr (std::is_same_v<T, Object>)
            return v.isObject() ? v.asObject() : nullptr;
        else if constexpr (std::is_same_v<T, Array>)
            return v.isArray() ? v.asArray() : nullptr;
        else if constexpr (std::is_same_v<T, Function>)
            return v.isFunction() ? v.asFunction() : nullptr;
        else if constexpr (std::is_same_v<T, utils::ByteArray>)
            return v.isByteArray() ? v.asByteArray() : nullptr;
        else
            return v.template asNative<T>();
    }
    static Value to(std::shared_ptr<T> p) {
        if (!p) return Value::null();
        return Value(std::move(p));
    }
};

template <typename T> using ValueCastOf = ValueCast<std::remove_cvref_t<T>>;

} // namespace platform::lang
