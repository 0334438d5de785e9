/*
 * Holds the description of one gesture: its type, its configuration, its callbacks and the gesture
 * that must fail first. The fields are also published as named properties whose setters check
 * types at run time. The chainable _set goes through those properties, so it needs registerClass
 * to have run, while setConfig writes to the config object directly. GestureManager reads the
 * finished description when it attaches a record.
 */
#include "gesture/data/Gesture.h"

#include "gesture/utils/GestureConfigKey.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"

namespace gesture::data {

using platform::lang::ClassInfo;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;

namespace {

// A callback field read and written by name. Anything but a function is refused,
// as the typed field of the description would refuse it.
template <FunctionPtr Gesture::*Field> void addCallback(ClassInfo& info, const char* name) {
    info.addProperty(
        name,
        [](const NativeObject& o) {
            const FunctionPtr& f = static_cast<const Gesture&>(o).*Field;
            return f ? Value(f) : Value::null();
        },
        [name](NativeObject& o, const Value& v) {
            // Null and undefined pass this check and clear the callback below; other values that
            // are not functions raise the error and leave the old callback in place.
            if (!v.isFunction() && !v.isNullish())
                throw platform::lang::TypeError(
                    std::string("Error #1034: Type Coercion failed: cannot convert ") + v.toString() +
                        " to Function (" + name + ").",
                    1034);
            static_cast<Gesture&>(o).*Field = v.isFunction() ? v.asFunction() : nullptr;
        });
}

} // namespace

// Each description starts with an empty config of its own, so settings made on one do not show up
// in another.
Gesture::Gesture(std::string_view type) : type(type), config(platform::lang::Object::make()) {}

ClassInfo& Gesture::staticClassInfo() {
    static ClassInfo info("vornGesture.data::Gesture", &NativeObject::staticClassInfo());
    return info;
}

void Gesture::registerClass() {
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<Gesture>(); });
    // Unlike the other properties, the type accepts any value and stores its text. GestureManager
    // compares this text with the attached kinds when another gesture waits for this one.
    info.addProperty(
        "type", [](const NativeObject& o) { return Value(static_cast<const Gesture&>(o).type); },
        [](NativeObject& o, const Value& v) { static_cast<Gesture&>(o).type = v.toString(); });
    info.addProperty(
        "config",
        [](const NativeObject& o) {
            const auto& config = static_cast<const Gesture&>(o).config;
            return config ? Value(config) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            if (!v.isObject() && !v.isNullish())
                throw platform::lang::TypeError("Error #1034: Type Coercion failed: cannot convert " +
                                                    v.toString() + " to Object (config).",
                                                1034);
            // Null is allowed and leaves the description without a config object; setConfig makes
            // a new one when it is next needed.
            static_cast<Gesture&>(o).config = v.isObject() ? v.asObject() : nullptr;
        });
    info.addProperty(
        "requireGestureToFail",
        [](const NativeObject& o) {
            const auto& g = static_cast<const Gesture&>(o).requireGestureToFail;
            return g ? Value(g) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            // The conversion gives null both for a null value and for an object of another class,
            // so the check below tells them apart: the first clears the condition, the second is
            // an error.
            auto g = v.asNative<Gesture>();
            if (!g && !v.isNullish())
                throw platform::lang::TypeError("Error #1034: Type Coercion failed: cannot convert " +
                                                    v.toString() + " to " + staticClassInfo().name() + ".",
                                                1034);
            static_cast<Gesture&>(o).requireGestureToFail = std::move(g);
        });
    addCallback<&Gesture::recognized>(info, "recognized");
    addCallback<&Gesture::possible>(info, "possible");
    addCallback<&Gesture::failed>(info, "failed");
    addCallback<&Gesture::began>(info, "began");
    addCallback<&Gesture::changed>(info, "changed");
    addCallback<&Gesture::ended>(info, "ended");
    addCallback<&Gesture::cancelled>(info, "cancelled");
}

Gesture& Gesture::_set(std::string_view property, const Value& value) {
    // Null means "leave as it is", not "clear": after requireGestureRecognizerToFail(a), a call
    // with null still keeps a. To clear a field, assign it or use its property setter.
    if (value.isNullish()) return *this;
    const auto* member = classInfo().findProperty(property);
    // In a class whose members were never registered every name would be missing, so the registry
    // is asked about the class before the property itself is blamed.
    if (!member) platform::lang::ClassRegistry::requireEntered(classInfo());
    // A property without a setter is refused with the same error as an unknown one.
    if (!member || !member->set)
        throw platform::lang::ReferenceError("Error #1056: Cannot create property " + std::string(property) +
                                                 " on " + classInfo().name() + ".",
                                             1056);
    // The value goes through the property's own setter, so one of the wrong type raises error 1034
    // from there.
    member->set(*this, value);
    return *this;
}

Gesture& Gesture::requireGestureRecognizerToFail(const GesturePtr& gesture) {
    return _set("requireGestureToFail", gesture ? Value(gesture) : Value::null());
}

// Passing null here does store a null under the key, replacing an earlier function, because
// setConfig does not skip null as _set does.
Gesture& Gesture::gestureRecognizerShouldReceiveTouch(const FunctionPtr& f) {
    return setConfig(utils::GestureConfigKey::SHOULD_RECEIVE_TOUCH, f ? Value(f) : Value::null());
}

Gesture& Gesture::setConfig(std::string_view key, const Value& value) {
    if (!config) config = platform::lang::Object::make();
    config->set(key, value);
    return *this;
}

} // namespace gesture::data
