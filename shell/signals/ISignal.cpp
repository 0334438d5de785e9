/*
 * Adds the by-name method for lasting listeners to a class table that descends from IOnceSignal's.
 * The descent matters beyond lookup, because a value is recognised as a signal by having this
 * table among its ancestors.
 */
#include "shell/signals/ISignal.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/NativeObject.h"
#include "shell/signals/SignalMembers.h"

namespace shell::signals {

using platform::lang::NativeObject;
using platform::lang::Value;

platform::lang::ClassInfo& ISignal::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::ISignal", &IOnceSignal::staticClassInfo());
    return info;
}

void ISignal::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    info.addMethod("add", [](NativeObject& o, std::span<const Value> args) {
        return detail::slotValue(dynamic_cast<ISignal&>(o).add(detail::listenerArgument(args)));
    });
}

} // namespace shell::signals
