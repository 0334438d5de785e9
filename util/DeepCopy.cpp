/*
 * Walks a value graph depth first and rebuilds it, with one DeepCopy object holding the state for
 * one call. copyValue() handles plain values, arrays and objects and passes natives to
 * copyNative(), which calls back into it for members. mCopies maps each source identity to its
 * copy, and mOpen holds the identities still being copied; together they tell a shared object from
 * a cycle. A container must therefore be entered in mCopies before its children are visited.
 */
#include "util/DeepCopy.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "platform/utils/Amf3.h"
#include "platform/utils/ByteArray.h"

#include <functional>

namespace util {

using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using platform::lang::ValueType;

namespace {
// Functions are dropped here, before copying, because copyValue() would turn them into undefined
// and leave a member behind. Members with an empty name are skipped too.
void copyMembers(const Object& from, const std::function<void(const std::string&, Value)>& put,
                 const std::function<Value(const Value&)>& copy) {
    for (auto& [name, v] : from.members())
        if (!name.empty() && !v.isFunction()) put(name, copy(v));
}
} // namespace

Value DeepCopy::copy(const Value& source) {
    // A new copier for each call keeps addresses from one graph from being matched against
    // another.
    DeepCopy copier;
    return copier.copyValue(source);
}

Value DeepCopy::copyValue(const Value& value) {
    // Every value counts as a level, plain ones included, as the serialiser counts them.
    if (mDepth >= platform::utils::amf3::kMaxDepth)
        throw platform::lang::RangeError("Cannot copy values nested deeper than " +
                                         std::to_string(platform::utils::amf3::kMaxDepth) + " levels.");
    switch (value.type()) {
    case ValueType::Function:
        return Value();
    case ValueType::ByteArray:
    case ValueType::Array:
    case ValueType::Object:
    case ValueType::Native:
        break;
    default:
        // Plain values have no parts to copy, so they are returned before any identity is looked
        // up.
        return value;
    }
    const void* id = value.identity();
    if (auto it = mCopies.find(id); it != mCopies.end()) {
        // A copy that exists while its source is still open means the path has come back to one of
        // its own ancestors. If the source is closed, this is a second reference and gets the same
        // copy.
        if (mOpen.contains(id)) throw platform::lang::ArgumentError("Cannot copy a cyclic object graph.");
        return it->second;
    }
    ++mDepth;
    mOpen.insert(id);
    mKept.push_back(value);
    // The destructor also runs on early returns and exceptions, so the depth and the open set are
    // restored however this call ends.
    struct Leave {
        DeepCopy& self;
        const void* id;
        ~Leave() {
            self.mOpen.erase(id);
            --self.mDepth;
        }
    } leave{*this, id};

    auto recurse = [this](const Value& v) { return copyValue(v); };
    Value result;
    if (value.isByteArray()) {
        result = Value(std::make_shared<platform::utils::ByteArray>(value.asByteArray()->data()));
    } else if (value.isArray()) {
        const Array& from = *value.asArray();
        auto to = Array::make();
        // Entered before the items are copied, so that a second path to this
        // array finds it (and a path back to it is seen as a cycle).
        mCopies.emplace(id, Value(to));
        // Set first, because the loop skips holes and would otherwise lose those at the end.
        to->setLength(from.length());
        for (uint32_t i = 0; i < from.length(); ++i)
            if (from.hasIndex(i)) to->set(i, copyValue(from.get(i)));
        // An array may also carry members under names, which the index loop does not reach.
        if (auto* named = from.namedOrNull())
            copyMembers(
                *named, [&](const std::string& n, Value v) { to->named().set(n, std::move(v)); }, recurse);
        return Value(to);
    } else if (value.isObject()) {
        const Object& from = *value.asObject();
        auto to = Object::make();
        mCopies.emplace(id, Value(to));
        to->setClassName(from.className());
        copyMembers(
            from, [&](const std::string& n, Value v) { to->set(n, std::move(v)); }, recurse);
        return Value(to);
    } else {
        return copyNative(value);
    }
    // Only byte arrays get here. They have no children, so registering them after the copy is
    // early enough.
    mCopies.emplace(id, result);
    return result;
}

// Runs inside copyValue(), which has already counted the level and marked the identity as open.
Value DeepCopy::copyNative(const Value& value) {
    const auto& native = value.asNative();
    const void* id = value.identity();
    Value result;
    if (auto date = std::dynamic_pointer_cast<platform::lang::Date>(native)) {
        result = Value(platform::lang::Date::make(date->time()));
    } else if (auto xml = std::dynamic_pointer_cast<platform::lang::XML>(native)) {
        result = Value(xml->copy());
    } else if (auto list = std::dynamic_pointer_cast<platform::lang::XMLList>(native)) {
        result = Value(list->copy());
    }
    // Still undefined means that none of the three types matched, and the object has to be rebuilt
    // from its class description.
    if (!result.isUndefined()) {
        mCopies.emplace(id, result);
        return result;
    }

    const platform::lang::ClassInfo& info = native->classInfo();
    // A missing factory and one that returns null both lead to the plain object below.
    platform::lang::NativePtr made = info.factory() ? info.factory()() : nullptr;
    Object* plain = nullptr;
    if (made) {
        result = Value(made);
    } else {
        auto object = Object::make();
        plain = object.get();
        result = Value(object);
    }
    // Entered before any member is read, so that a member leading back to this object is
    // recognised as a cycle.
    mCopies.emplace(id, result);
    auto put = [&](const std::string& name, Value v) {
        if (plain)
            plain->set(name, std::move(v));
        else
            made->setProperty(name, v);
    };
    // A sealed property holding a function is set to undefined, whereas copyMembers() leaves such
    // a dynamic member out.
    for (auto* p : info.allProperties())
        if (p->get && p->set && !p->transient) put(p->name, copyValue(p->get(*native)));
    if (info.dynamic())
        if (auto* members = native->dynamicMembers())
            copyMembers(*members, put, [this](const Value& v) { return copyValue(v); });
    return result;
}

} // namespace util
