#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::lang {

// Base of every C++ class that a Value can hold and that is reachable by name:
// display objects, events, textures, tweens, records. Its class table (ClassInfo)
// is the by-name door to its typed members; a class marked dynamic also accepts
// members it does not declare.
//
// Objects are owned by std::shared_ptr. Code that must notice an object's death
// without owning it (member bindings, weak registrations) holds its life token.
class NativeObject : public std::enable_shared_from_this<NativeObject> {
  public:
    NativeObject() = default;
    NativeObject(const NativeObject&) : std::enable_shared_from_this<NativeObject>() {}
    NativeObject& operator=(const NativeObject&) { return *this; }
    virtual ~NativeObject();

    // The class table of the most derived class.
    virtual const ClassInfo& classInfo() const;
    static ClassInfo& staticClassInfo();

    // Expires when this object is destroyed.
    std::weak_ptr<void> lifeToken() const;

    // By-name access through the class table, then the dynamic members.
    virtual Value getProperty(std::string_view name) const;
    virtual bool setProperty(std::string_view name, const Value& value);
    virtual bool hasProperty(std::string_view name) const;
    Value callMethod(std::string_view name, std::span<const Value> args);

    // Members set by name that the class does not declare; null until one is set.
    Object* dynamicMembers() const { return mDynamic.get(); }
    Object& ensureDynamicMembers();

    // "[object ClassName]" unless a class says otherwise.
    virtual std::string toString() const;

  private:
    mutable std::shared_ptr<char> mLife;
    std::shared_ptr<Object> mDynamic;
};

} // namespace platform::lang
