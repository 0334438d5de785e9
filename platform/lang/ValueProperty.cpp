// By-name access to whatever a Value holds.
#include "platform/lang/Array.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/Utf16.h"
#include "platform/lang/Value.h"
#include "platform/utils/ByteArray.h"

namespace platform::lang {

Value Value::get(std::string_view name) const {
    switch (type()) {
    case ValueType::Object:
        return asObject()->get(name);
    case ValueType::Array: {
        auto& a = asArray();
        uint32_t i;
        // Index names are tried first, then "length", and only then the named members, so a named
        // member called "length" is never reached. set() and has() use the same order.
        if (Array::parseIndex(name, i)) return a->get(i);
        if (name == "length") return Value(a->length());
        // The named store may be absent, in which case the name is simply unknown and gives
        // undefined.
        return a->namedOrNull() ? a->namedOrNull()->get(name) : Value();
    }
    case ValueType::Native:
        return asNative()->getProperty(name);
    case ValueType::String:
        // Counts UTF-16 units rather than bytes: "é" takes two bytes but has length 1.
        if (name == "length") return Value(static_cast<int32_t>(Utf16::length(asString())));
        return Value();
    case ValueType::ByteArray:
        if (name == "length") return Value(asByteArray()->length());
        if (name == "position") return Value(asByteArray()->position());
        return Value();
    default:
        return Value();
    }
}

// Const because the handle stays the same while the object behind it changes, so copies of this
// Value that share the object see the new member.
bool Value::set(std::string_view name, Value value) const {
    switch (type()) {
    case ValueType::Object:
        asObject()->set(name, std::move(value));
        return true;
    case ValueType::Array: {
        auto& a = asArray();
        uint32_t i;
        if (Array::parseIndex(name, i)) {
            a->set(i, std::move(value));
        } else if (name == "length") {
            // The new length goes through ToUint32, so the text "3" works as 3.
            a->setLength(value.toUint32());
        } else {
            a->named().set(name, std::move(value));
        }
        return true;
    }
    case ValueType::Native:
        // The native object decides whether the write took, and its answer is passed on.
        return asNative()->setProperty(name, value);
    default:
        return false;
    }
}

bool Value::has(std::string_view name) const {
    switch (type()) {
    case ValueType::Object:
        return asObject()->has(name);
    case ValueType::Array: {
        uint32_t i;
        if (Array::parseIndex(name, i)) return asArray()->hasIndex(i);
        return name == "length" || (asArray()->namedOrNull() && asArray()->namedOrNull()->has(name));
    }
    case ValueType::Native:
        return asNative()->hasProperty(name);
    default:
        return false;
    }
}

} // namespace platform::lang
