#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Value.h"

#include <span>
#include <string>
#include <string_view>

namespace tween::core {

// One named member of a tween target, resolved once when a tween is prepared so
// that every frame writes through the class table's accessor (or the array slot)
// without looking the name up again.
class PropertyRef {
  public:
    using Value = platform::lang::Value;

    PropertyRef() = default;
    PropertyRef(const Value& target, std::string_view name);

    // The member is a function: writing calls it with the value.
    bool isFunction() const { return mKind == Kind::NativeMethod || mKind == Kind::ObjectFunction; }
    Value get() const;
    // Assigns, or calls a function member with the value as its only argument.
    void set(const Value& value) const;
    Value call(std::span<const Value> args) const;

    // Whether the target has a member of that name at all (property, method or dynamic member).
    static bool hasMember(const Value& target, std::string_view name);
    // The value a tween starts from: for a function member, the result of calling
    // the matching getter ("getX" for "setX" when the target has it, else the
    // function itself) without arguments; otherwise the member's value.
    static Value readStart(const Value& target, std::string_view name);

  private:
    enum class Kind : uint8_t {
        None,
        NativeProperty,
        NativeMethod,
        NativeDynamic,
        ObjectMember,
        ObjectFunction
    };

    Value mTarget;
    std::string mName;
    Kind mKind = Kind::None;
    const platform::lang::ClassInfo::Property* mProperty = nullptr;
    const platform::lang::ClassInfo::Method* mMethod = nullptr;
};

} // namespace tween::core
