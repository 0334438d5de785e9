/*
 * Converts between script-style values and the pointers the signal interfaces use. A missing or
 * non-function argument becomes a null listener, and a slot that is null or not a NativeObject
 * becomes the null value.
 */
#include "shell/signals/SignalMembers.h"

#include "platform/lang/NativeObject.h"
#include "shell/signals/ISlot.h"

namespace shell::signals::detail {

platform::lang::FunctionPtr listenerArgument(std::span<const platform::lang::Value> args, size_t index) {
    if (args.size() <= index || !args[index].isFunction()) return nullptr;
    return args[index].asFunction();
}

platform::lang::Value slotValue(const ISlotPtr& slot) {
    auto native = std::dynamic_pointer_cast<platform::lang::NativeObject>(slot);
    return native ? platform::lang::Value(native) : platform::lang::Value::null();
}

} // namespace shell::signals::detail
