/*
 * Maps qualified names and aliases to class tables, and names the class of a runtime value. A
 * class list calls enter(), which runs fill() where a class has something to fill and then add(),
 * so find() meets tables that already have their members. The maps hold plain pointers, so a table
 * must live as long as the registry may return it. One process-wide flag decides whether a class
 * that was never entered is reported as a programming fault.
 */
#include "platform/lang/ClassRegistry.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"

#include <algorithm>
#include <cmath>

namespace platform::lang {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

namespace {
#ifdef NDEBUG
bool gCheckRegistration = false;
#else
bool gCheckRegistration = true;
#endif
} // namespace

void ClassRegistry::setCheckRegistration(bool on) {
    gCheckRegistration = on;
}

bool ClassRegistry::checkRegistration() {
    return gCheckRegistration;
}

void ClassRegistry::requireEntered(const ClassInfo& info) {
    if (!info.registered() && gCheckRegistration) throw UnregisteredClassError(info.name());
}

void ClassRegistry::fill(ClassInfo& info, void (*registerClass)()) {
    if (info.mFilled) return;
    // Set before registerClass runs, so entering the same class again from inside it returns at
    // once.
    info.mFilled = true;
    // A class that inherits registerClass passes its base's function. If it is entered first, the
    // base's table is filled then, and entering the base later finds the function in the set and
    // skips it.
    if (mFillsRun.insert(registerClass).second) registerClass();
}

// A later table of the same name replaces the earlier one, which still counts as registered.
void ClassRegistry::add(const ClassInfo& info) {
    mByName[info.name()] = &info;
    info.mRegistered = true;
}

const ClassInfo* ClassRegistry::find(std::string_view qualifiedName) const {
    auto it = mByName.find(normaliseClassName(qualifiedName));
    return it == mByName.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::classes() const {
    // The views point at the map's own keys, which stay put while the map is unchanged. Names are
    // unique there, so sorting never falls back on comparing pointers.
    std::vector<std::pair<std::string_view, const ClassInfo*>> named(mByName.begin(), mByName.end());
    std::sort(named.begin(), named.end());
    std::vector<const ClassInfo*> result;
    result.reserve(named.size());
    for (const auto& entry : named)
        result.push_back(entry.second);
    return result;
}

void ClassRegistry::registerClassAlias(std::string alias, const ClassInfo& info) {
    // An alias names one class; a class is written under the alias it was given
    // last, while its earlier aliases still read back as it.
    if (auto it = mByAlias.find(alias); it != mByAlias.end() && it->second != &info) {
        // The former owner loses its written alias only if it is this one. If A took "a" and then
        // "b", giving "a" to B leaves A written as "b".
        auto old = mAliasOf.find(it->second);
        if (old != mAliasOf.end() && old->second == alias) mAliasOf.erase(old);
    }
    mByAlias[alias] = &info;
    // The alias is moved from last, after it has served as a key. The add() below makes the class
    // findable by name as well, but does not fill its table.
    mAliasOf[&info] = std::move(alias);
    add(info);
}

const ClassInfo* ClassRegistry::findByAlias(std::string_view alias) const {
    auto it = mByAlias.find(std::string(alias));
    return it == mByAlias.end() ? nullptr : it->second;
}

std::string ClassRegistry::aliasOf(const ClassInfo& info) const {
    auto it = mAliasOf.find(&info);
    return it == mAliasOf.end() ? std::string() : it->second;
}

// Only the last dot separates package from class: "a.b.C" becomes "a.b::C". A name that already
// has "::" is kept, dots included.
std::string normaliseClassName(std::string_view name) {
    if (name.find("::") != std::string_view::npos) return std::string(name);
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name);
    return std::string(name.substr(0, dot)) + "::" + std::string(name.substr(dot + 1));
}

std::string getQualifiedClassName(const Value& value) {
    switch (value.type()) {
    case ValueType::Undefined:
        return "void";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "Boolean";
    case ValueType::Int:
        return "int";
    case ValueType::UInt:
        return "uint";
    case ValueType::Number: {
        // The runtime reports whole numbers that fit in an int as "int".
        double d = value.asNumber();
        // 3.0 is "int", while 3.5, 2147483648 and negative zero are "Number". NaN fails the range
        // comparisons and is "Number" too.
        if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::trunc(d) && !(d == 0 && std::signbit(d)))
            return "int";
        return "Number";
    }
    case ValueType::String:
        return "String";
    case ValueType::Array:
        return "Array";
    case ValueType::Object:
        return "Object";
    case ValueType::Function:
        return "Function";
    case ValueType::ByteArray:
        return "platform.utils::ByteArray";
    case ValueType::Native:
        return value.asNative() ? value.asNative()->classInfo().name() : "null";
    }
    return "Object";
}

const ClassInfo& getDefinitionByName(std::string_view qualifiedName) {
    if (auto* c = ClassRegistry::instance().find(qualifiedName)) return *c;
    // With the check on, the error is not a runtime Error, so script-style handlers do not hide a
    // skipped class list.
    if (gCheckRegistration) throw UnregisteredClassError(normaliseClassName(qualifiedName));
    throw ReferenceError("Error #1065: Variable " + std::string(qualifiedName) + " is not defined.", 1065);
}

const ClassInfo* findDefinitionByName(std::string_view qualifiedName) {
    return ClassRegistry::instance().find(qualifiedName);
}

void registerClassAlias(std::string alias, const ClassInfo& info) {
    ClassRegistry::instance().registerClassAlias(std::move(alias), info);
}

} // namespace platform::lang
