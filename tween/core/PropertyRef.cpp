/*
 * Binds a target and a member name once, so that repeated tween writes need not work out again how
 * to reach the member. The constructor picks a Kind, and get, set and call branch on it. readStart
 * builds on these to fetch a starting value, calling a getter where the member is a function.
 */
#include "tween/core/PropertyRef.h"

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"

namespace tween::core {

using platform::lang::Value;

PropertyRef::PropertyRef(const Value& target, std::string_view name) : mTarget(target), mName(name) {
    if (target.isNative()) {
        const auto& info = target.asNative()->classInfo();
        // A declared property wins over a method of the same name; a name that is neither is
        // treated as a dynamic member.
        if ((mProperty = info.findProperty(name)))
            mKind = Kind::NativeProperty;
        else if ((mMethod = info.findMethod(name)))
            mKind = Kind::NativeMethod;
        else
            mKind = Kind::NativeDynamic;
    } else if (target.isObject()) {
        // Decided once: a member that becomes a function later is still overwritten by set, not
        // called.
        mKind = target.asObject()->get(name).isFunction() ? Kind::ObjectFunction : Kind::ObjectMember;
    } else if (target.isArray() || target.isFunction()) {
        mKind = Kind::ObjectMember; // indices and named members, through Value's by-name door
    }
}

Value PropertyRef::get() const {
    switch (mKind) {
    case Kind::NativeProperty:
        return mProperty->get(*mTarget.asNative());
    case Kind::None:
        return Value();
    default:
        return mTarget.get(mName);
    }
}

void PropertyRef::set(const Value& value) const {
    switch (mKind) {
    case Kind::NativeProperty:
        // A property without a setter drops the write silently.
        if (mProperty->set) mProperty->set(*mTarget.asNative(), value);
        break;
    case Kind::NativeMethod:
    case Kind::ObjectFunction:
        call(std::span<const Value>(&value, 1));
        break;
    case Kind::NativeDynamic:
    case Kind::ObjectMember:
        mTarget.set(mName, value);
        break;
    case Kind::None:
        break;
    }
}

Value PropertyRef::call(std::span<const Value> args) const {
    if (mKind == Kind::NativeMethod) return (*mMethod)(*mTarget.asNative(), args);
    // Looked up at each call, so a replaced function is picked up; if it is no longer a function,
    // the result is undefined.
    Value f = mTarget.get(mName);
    return f.isFunction() ? f.asFunction()->call(args) : Value();
}

bool PropertyRef::hasMember(const Value& target, std::string_view name) {
    if (target.isNative()) {
        const auto& n = *target.asNative();
        return n.hasProperty(name) || n.classInfo().findMethod(name);
    }
    return target.has(name);
}

Value PropertyRef::readStart(const Value& target, std::string_view name) {
    PropertyRef ref(target, name);
    if (!ref.isFunction()) return ref.get();
    // "setWidth" is read through "getWidth" when the target has it. Other functions, and setters
    // without such a partner, are called with no arguments.
    if (name.substr(0, 3) == "set") {
        std::string getter = "get" + std::string(name.substr(3));
        if (hasMember(target, getter)) return PropertyRef(target, getter).call({});
    }
    return ref.call({});
}

} // namespace tween::core
