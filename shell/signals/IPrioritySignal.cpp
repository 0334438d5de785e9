/*
 * Extends ISignal's class table with the two by-name methods that take a priority. Both cast the
 * receiver to IPrioritySignal, read the listener from the first argument and the priority from the
 * second, and wrap the resulting slot as a value.
 */
#include "shell/signals/IPrioritySignal.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/NativeObject.h"
#include "shell/signals/SignalMembers.h"

namespace shell::signals {

using platform::lang::NativeObject;
using platform::lang::Value;

platform::lang::ClassInfo& IPrioritySignal::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::IPrioritySignal", &ISignal::staticClassInfo());
    return info;
}

void IPrioritySignal::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    // The priority is optional: (f) gives 0 and (f, 5) gives 5. Both methods capture this helper
    // by copy, since the local is gone once registerClass returns.
    auto priorityOf = [](std::span<const Value> args) { return args.size() > 1 ? args[1].toInt32() : 0; };
    info.addMethod("addWithPriority",
                   [priorityOf](NativeObject& o, std::span<const Value> args) {
                       return detail::slotValue(dynamic_cast<IPrioritySignal&>(o).addWithPriority(
                           detail::listenerArgument(args), priorityOf(args)));
                   })
        .addMethod("addOnceWithPriority", [priorityOf](NativeObject& o, std::span<const Value> args) {
            return detail::slotValue(dynamic_cast<IPrioritySignal&>(o).addOnceWithPriority(
                detail::listenerArgument(args), priorityOf(args)));
        });
}

} // namespace shell::signals
