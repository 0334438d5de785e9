#pragma once

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"

#include <span>

namespace scene::animation {

// Calls `call` with the elements of `args` in order (none for a null list), the
// way tweens and delayed calls run their callbacks. A null call raises the
// null-object error.
inline void invokeWithArgs(const platform::lang::FunctionPtr& call, const platform::lang::ArrayPtr& args) {
    if (!call) throw platform::lang::nullObjectError();
    if (args)
        call->call(std::span<const platform::lang::Value>(args->items()));
    else
        call->call();
}

} // namespace scene::animation
