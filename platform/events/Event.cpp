/*
 * Implements the event object that dispatchers pass to listeners, and its by-name table. An event
 * holds two kinds of state: what it says, which copying keeps, and where it is in a dispatch,
 * which EventDispatcher sets as a friend. The target references do not own their objects, so they
 * are checked against a life token on each read.
 */
#include "platform/events/Event.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"

namespace platform::events {

using lang::ClassInfo;
using lang::NativeObject;
using lang::Value;

namespace {
Value objectValue(NativeObject* o) {
    if (!o) return Value::null();
    // An object that no shared_ptr owns cannot be handed out; it reads as null.
    return Value(o->weak_from_this().lock());
}
} // namespace

// The token is stored beside the raw pointer so that get() can return null once the object is
// destroyed, instead of a dangling pointer.
void Event::Ref::set(NativeObject* o) {
    object = o;
    life = o ? o->lifeToken() : std::weak_ptr<void>();
}

Event::Event(std::string type, bool bubbles, bool cancelable)
    : mType(std::move(type)), mBubbles(bubbles), mCancelable(cancelable) {}

// The dispatch fields are left out on purpose and take their defaults: the copy has no targets,
// clear flags and phase AT_TARGET. A new field that belongs to the contents must be added to this
// list, or clone() loses it.
Event::Event(const Event& other)
    : NativeObject(other), mType(other.mType), mBubbles(other.mBubbles), mCancelable(other.mCancelable) {}

ClassInfo& Event::staticClassInfo() {
    static ClassInfo info("platform.events::Event", &NativeObject::staticClassInfo());
    return info;
}

void Event::registerClass() {
    auto& info = staticClassInfo();
    info.property<Event>("type", &Event::type)
        .property<Event>("bubbles", &Event::bubbles)
        .property<Event>("cancelable", &Event::cancelable)
        .property<Event>("eventPhase", &Event::eventPhase)
        .addProperty("target",
                     [](const NativeObject& o) { return objectValue(static_cast<const Event&>(o).target()); })
        .addProperty("currentTarget", [](const NativeObject& o) {
            return objectValue(static_cast<const Event&>(o).currentTarget());
        });
    // Wraps a member function without arguments or result as a by-name method; arguments passed by
    // the caller are ignored.
    auto method = [](void (Event::*m)()) {
        return [m](NativeObject& o, std::span<const Value>) {
            (static_cast<Event&>(o).*m)();
            return Value();
        };
    };
    info.addMethod("stopPropagation", method(&Event::stopPropagation))
        .addMethod("stopImmediatePropagation", method(&Event::stopImmediatePropagation))
        .addMethod("preventDefault", method(&Event::preventDefault))
        .addMethod("isDefaultPrevented",
                   [](NativeObject& o, std::span<const Value>) {
                       return Value(static_cast<Event&>(o).isDefaultPrevented());
                   })
        .addMethod("clone", [](NativeObject& o,
                               std::span<const Value>) { return Value(static_cast<Event&>(o).clone()); })
        .addMethod("toString", [](NativeObject& o, std::span<const Value>) {
            return Value(static_cast<Event&>(o).toString());
        });
}

NativeObject* Event::target() const {
    return mTarget.get();
}
NativeObject* Event::currentTarget() const {
    return mCurrentTarget.get();
}

EventPtr Event::clone() const {
    return std::make_shared<Event>(*this);
}

void Event::preventDefault() {
    // On an event that is not cancelable the call does nothing, so dispatchEvent still returns
    // true.
    if (mCancelable) mDefaultPrevented = true;
}

std::string Event::toString() const {
    return formatToString("Event", {"type", "bubbles", "cancelable", "eventPhase"});
}

std::string Event::formatToString(std::string_view className,
                                  std::initializer_list<std::string_view> names) const {
    std::string out = "[" + std::string(className);
    for (auto name : names) {
        // Values are read through the class table, so each name listed must be a registered
        // property. Strings get quotes and other values do not: type="enterFrame" but
        // bubbles=false.
        Value v = getProperty(name);
        out += " " + std::string(name) + "=";
        out += v.isString() ? "\"" + v.asString() + "\"" : v.toString();
    }
    return out + "]";
}

} // namespace platform::events
