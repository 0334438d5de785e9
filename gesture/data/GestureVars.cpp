/*
 * Builds a record of gesture descriptions through chained calls. The setters for single kinds pass
 * a key and a gesture to setGesture, which turns the pointer into a Value for _set, and _set
 * either stores it or removes the key. A second call for the same kind replaces the first gesture.
 * vars() hands out the live record, not a copy, so later setter calls show through it.
 */
#include "gesture/data/GestureVars.h"

#include "gesture/data/Gesture.h"
#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"

namespace gesture::data {

using platform::lang::Value;
using utils::GestureType;

// Entries go straight to the new record, not through _set, so a null value is passed on rather
// than treated as a removal. Later changes to keys here leave the caller's record alone.
GestureVars::GestureVars(const platform::lang::ObjectPtr& vars) : _vars(platform::lang::Object::make()) {
    if (!vars) return;
    for (const auto& [key, value] : vars->members())
        _vars->set(key, value);
}

platform::lang::ClassInfo& GestureVars::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.data::GestureVars",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

void GestureVars::registerClass() {
    staticClassInfo()
        .setFactory([] { return std::make_shared<GestureVars>(); })
        .addProperty("vars", [](const platform::lang::NativeObject& o) {
            return Value(static_cast<const GestureVars&>(o).vars());
        });
}

GestureVars& GestureVars::_set(std::string_view property, const Value& value) {
    if (value.isNullish())
        _vars->remove(property);
    else
        _vars->set(property, value);
    return *this;
}

// An empty pointer becomes an explicit null so that _set takes its removal branch: onTap(nullptr)
// after onTap(g) leaves no tap entry.
GestureVars& GestureVars::setGesture(std::string_view key, const GesturePtr& gesture) {
    return _set(key, gesture ? Value(gesture) : Value::null());
}

GestureVars& GestureVars::onTap(const GesturePtr& gesture) {
    return setGesture(GestureType::TAP, gesture);
}

GestureVars& GestureVars::onDoubleTap(const GesturePtr& gesture) {
    return setGesture(GestureType::DOUBLE_TAP, gesture);
}

GestureVars& GestureVars::onPan(const GesturePtr& gesture) {
    return setGesture(GestureType::PAN, gesture);
}

GestureVars& GestureVars::onSwipe(const GesturePtr& gesture) {
    return setGesture(GestureType::SWIPE, gesture);
}

GestureVars& GestureVars::onHold(const GesturePtr& gesture) {
    return setGesture(GestureType::HOLD, gesture);
}

GestureVars& GestureVars::onPinch(const GesturePtr& gesture) {
    return setGesture(GestureType::PINCH, gesture);
}

GestureVars& GestureVars::onRotation(const GesturePtr& gesture) {
    return setGesture(GestureType::ROTATE, gesture);
}

} // namespace gesture::data
