#pragma once

#include "platform/lang/Value.h"
#include "shell/signals/Forward.h"

#include <span>

namespace shell::signals::detail {

// The by-name members of the signal interfaces take listeners and give slots as
// values: a listener that is not a function counts as none.
platform::lang::FunctionPtr listenerArgument(std::span<const platform::lang::Value> args, size_t index = 0);
platform::lang::Value slotValue(const ISlotPtr& slot);

} // namespace shell::signals::detail
