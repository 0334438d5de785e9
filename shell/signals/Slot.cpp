/*
 * Binds one listener to its signal and decides, at each call, whether and how the listener runs.
 * The execute variants all funnel into call, which applies the enabled flag, the once rule and the
 * extra parameters in that order. A native target enters through the handler, a binding of
 * execute1 made once in the constructor. Removal goes back through the signal, which is first
 * checked for being alive.
 */
#include "shell/signals/Slot.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "shell/signals/IOnceSignal.h"

namespace shell::signals {

using platform::lang::Value;

Slot::Slot(platform::lang::FunctionPtr listener, IOnceSignal* signal, bool once, int32_t priority)
    : _signal(signal), _listener(std::move(listener)), _once(once), _priority(priority) {
    // A slot can outlive its signal when a caller keeps the pointer, so the signal's life token is
    // watched. A signal that is not a NativeObject has no token and must outlive the slot's use of
    // it.
    if (auto* owner = dynamic_cast<platform::lang::NativeObject*>(signal)) {
        mSignalLife = owner->lifeToken();
        mSignalTracked = true;
    }
    verifyListener(_listener);
    mHandler = platform::lang::Function::bind(this, &Slot::execute1);
}

platform::lang::ClassInfo& Slot::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::Slot", &platform::lang::NativeObject::staticClassInfo());
    return info;
}

// Slot derives from NativeObject, so the entries below use static_cast, which checks nothing at
// run time: these members may only be called on real slots.
void Slot::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    info.addProperty(
            "once",
            [](const platform::lang::NativeObject& o) { return Value(static_cast<const Slot&>(o).once()); })
        .addProperty("priority",
                     [](const platform::lang::NativeObject& o) {
                         return Value(static_cast<const Slot&>(o).priority());
                     })
        .addProperty(
            "enabled",
            [](const platform::lang::NativeObject& o) {
                return Value(static_cast<const Slot&>(o).enabled());
            },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<Slot&>(o).setEnabled(v.toBoolean());
            });
    info.addMethod("remove", [](platform::lang::NativeObject& o, std::span<const Value>) {
        static_cast<Slot&>(o).remove();
        return Value();
    });
}

// Tests the stored signal pointer and not its life, so replacing the listener still works after
// the signal is gone.
void Slot::verifyListener(const platform::lang::FunctionPtr& listener) const {
    if (!listener) throw platform::lang::ArgumentError("Given listener is null.");
    if (!_signal) throw platform::lang::Error("Internal signal reference has not been set yet.");
}

void Slot::setListener(const platform::lang::FunctionPtr& listener) {
    if (!listener)
        throw platform::lang::ArgumentError(
            "Given listener is null.\nDid you want to set enabled to false instead?");
    verifyListener(listener);
    _listener = listener;
}

IOnceSignal* Slot::liveSignal() const {
    if (mSignalTracked && mSignalLife.expired()) return nullptr;
    return _signal;
}

void Slot::call(std::span<const Value> values) {
    if (!_enabled) return;
    // NOTE: removing a once slot may drop the signal's last reference to it; the
    // binding that called us keeps it alive until we return.
    if (_once) remove();
    // A local copy keeps the function alive while it runs, even if the listener replaces itself
    // through setListener.
    platform::lang::FunctionPtr listener = _listener;
    if (_params.empty()) {
        listener->callWithArity(values);
        return;
    }
    // Dispatched values come before the slot's own: value e with params 1 and 2 calls the listener
    // with (e, 1, 2).
    std::vector<Value> all(values.begin(), values.end());
    all.insert(all.end(), _params.begin(), _params.end());
    listener->callWithArity(all);
}

void Slot::execute0() {
    call({});
}

void Slot::execute1(Value value) {
    call(std::span<const Value>(&value, 1));
}

void Slot::execute(std::span<const Value> valueObjects) {
    call(valueObjects);
}

// The signal finds the slot by its current listener. Asking again after the slot has left
// therefore finds nothing, unless that listener has been added anew.
void Slot::remove() {
    if (auto* signal = liveSignal()) signal->remove(_listener);
}

std::string Slot::toString() const {
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return "[Slot listener: " + Value(_listener).toString() + ", once: " + flag(_once) +
           ", priority: " + std::to_string(_priority) + ", enabled: " + flag(_enabled) + "]";
}

} // namespace shell::signals
