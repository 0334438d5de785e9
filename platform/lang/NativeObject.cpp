/*
 * Gives objects access to members by name. Lookups try the class table first and fall back to the
 * object's own dynamic members, which are allocated on the first write. A declared property
 * therefore hides a dynamic one of the same name.
 */
#include "platform/lang/NativeObject.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

namespace platform::lang {

NativeObject::~NativeObject() = default;

ClassInfo& NativeObject::staticClassInfo() {
    static ClassInfo info("Object", nullptr);
    return info;
}

const ClassInfo& NativeObject::classInfo() const {
    return staticClassInfo();
}

std::weak_ptr<void> NativeObject::lifeToken() const {
    // Created on first request. The object holds the only lasting strong reference, so weak copies
    // expire when its members are destroyed.
    if (!mLife) mLife = std::make_shared<char>(0);
    return mLife;
}

Value NativeObject::getProperty(std::string_view name) const {
    if (auto* p = classInfo().findProperty(name)) return p->get(*this);
    ClassRegistry::requireEntered(classInfo());
    return mDynamic ? mDynamic->get(name) : Value();
}

bool NativeObject::setProperty(std::string_view name, const Value& value) {
    if (auto* p = classInfo().findProperty(name)) {
        // A property without a setter is read-only: the write is refused and does not fall through
        // to the dynamic members.
        if (!p->set) return false;
        p->set(*this, value);
        return true;
    }
    ClassRegistry::requireEntered(classInfo());
    if (!classInfo().dynamic()) return false;
    ensureDynamicMembers().set(name, value);
    return true;
}

bool NativeObject::hasProperty(std::string_view name) const {
    return classInfo().findProperty(name) || (mDynamic && mDynamic->has(name));
}

Value NativeObject::callMethod(std::string_view name, std::span<const Value> args) {
    if (auto* m = classInfo().findMethod(name)) return (*m)(*this, args);
    // Only class table methods are callable here; dynamic members are not searched.
    throw TypeError("Error #1006: " + std::string(name) + " is not a function.", 1006);
}

Object& NativeObject::ensureDynamicMembers() {
    if (!mDynamic) mDynamic = std::make_shared<Object>();
    return *mDynamic;
}

std::string NativeObject::toString() const {
    return "[object " + classInfo().shortName() + "]";
}

} // namespace platform::lang
