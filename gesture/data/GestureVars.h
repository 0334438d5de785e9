#pragma once

#include "gesture/Forward.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"

#include <string_view>

namespace gesture::data {

// The description record handed to a gesture manager: gestures by kind, plus the
// "onTouch" function that hears every touch list. Any key is accepted; the
// manager ignores keys that are not gesture kinds.
class GestureVars : public platform::lang::NativeObject {
  public:
    // Starts with a shallow copy of every entry of `vars`.
    explicit GestureVars(const platform::lang::ObjectPtr& vars = nullptr);
    static GestureVarsPtr create(const platform::lang::ObjectPtr& vars = nullptr) {
        return std::make_shared<GestureVars>(vars);
    }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // A null value removes the key; anything else is stored under it.
    GestureVars& _set(std::string_view property, const platform::lang::Value& value);
    GestureVars& prop(std::string_view property, const platform::lang::Value& value) {
        return _set(property, value);
    }

    GestureVars& onTap(const GesturePtr& gesture);
    GestureVars& onDoubleTap(const GesturePtr& gesture);
    GestureVars& onPan(const GesturePtr& gesture);
    GestureVars& onSwipe(const GesturePtr& gesture);
    GestureVars& onHold(const GesturePtr& gesture);
    GestureVars& onPinch(const GesturePtr& gesture);
    // Filed under "rotate", the kind's own name.
    GestureVars& onRotation(const GesturePtr& gesture);
    GestureVars& onTouch(const platform::lang::FunctionPtr& f) { return _set("onTouch", f); }
    GestureVars& onTrigger(const platform::lang::FunctionPtr& f) { return _set("onTrigger", f); }
    GestureVars& dispatchEvent(bool value) { return _set("dispatchEvent", value); }

    // The record itself, which is what the manager takes.
    const platform::lang::ObjectPtr& vars() const { return _vars; }

  private:
    GestureVars& setGesture(std::string_view key, const GesturePtr& gesture);

    platform::lang::ObjectPtr _vars;
};

} // namespace gesture::data
