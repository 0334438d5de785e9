#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"

#include <span>

namespace scene::utils {

// Calls `func` with exactly as many arguments as it declares: missing ones are
// null, extra ones are dropped. A null `func` does nothing.
void execute(const platform::lang::FunctionPtr& func, std::span<const platform::lang::Value> args = {});

template <typename... A> void execute(const platform::lang::FunctionPtr& func, A&&... args) {
    const platform::lang::Value values[] = {platform::lang::Value(std::forward<A>(args))...,
                                            platform::lang::Value()};
    execute(func, std::span<const platform::lang::Value>(values, sizeof...(A)));
}

} // namespace scene::utils
