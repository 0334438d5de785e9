/*
 * Carries a gesture report's values and exposes them as named properties. The manager is held as a
 * raw pointer paired with a weak life token, and both gm() and the "gm" property go through that
 * token before the pointer is used. Numeric fields that no report has written read as NaN.
 */
#include "gesture/events/VornGestureEvent.h"

#include "gesture/GestureManager.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"

namespace gesture::events {

using platform::lang::ClassInfo;
using platform::lang::NativeObject;
using platform::lang::Value;

VornGestureEvent::VornGestureEvent(std::string_view type, GestureManager* gm, std::string_view state)
    : Event(type), state(state), mGm(gm) {
    // Without a manager the token stays empty, which counts as expired, so gm() returns null in
    // that case too.
    if (gm) mGmLife = gm->lifeToken();
}

GestureManager* VornGestureEvent::gm() const {
    return mGmLife.expired() ? nullptr : mGm;
}

ClassInfo& VornGestureEvent::staticClassInfo() {
    static ClassInfo info("vornGesture.events::VornGestureEvent", &Event::staticClassInfo());
    return info;
}

void VornGestureEvent::registerClass() {
    using T = VornGestureEvent;
    auto self = [](const NativeObject& o) -> const T& { return static_cast<const T&>(o); };
    // Makes a getter for one double field from its member pointer. The pointer is captured by
    // value because the getter outlives this function.
    auto number = [](double T::*field) {
        return [field](const NativeObject& o) { return Value(static_cast<const T&>(o).*field); };
    };
    staticClassInfo()
        .addProperty("gm",
                     [self](const NativeObject& o) {
                         GestureManager* gm = self(o).gm();
                         // Script values need shared ownership, so the raw pointer is turned into
                         // an owning one; a manager not held by a shared_ptr reads as null.
                         auto owned = gm ? gm->weak_from_this().lock() : nullptr;
                         return owned ? Value(owned) : Value::null();
                     })
        .addProperty("state", [self](const NativeObject& o) { return Value(self(o).state); })
        .addProperty("dx", number(&T::dx))
        .addProperty("dy", number(&T::dy))
        .addProperty("dScale", number(&T::dScale))
        .addProperty("rotation", number(&T::rotation))
        .addProperty("interval", number(&T::interval))
        .addProperty("possible", [self](const NativeObject& o) { return Value(self(o).possible); })
        .addProperty("localLocation", [self](const NativeObject& o) {
            const auto& p = self(o).localLocation;
            if (!p) return Value::null();
            // A new record is built on each read, so changing the returned x or y does not move
            // the event's own point.
            auto object = platform::lang::Object::make();
            object->set("x", p->x);
            object->set("y", p->y);
            return Value(object);
        });
}

} // namespace gesture::events
