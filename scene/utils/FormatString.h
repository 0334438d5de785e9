#pragma once

#include "platform/lang/Value.h"

#include <span>
#include <string>
#include <string_view>

namespace scene::utils {

// Replaces "{0}", "{1}", ... by the texts of the arguments, one index after the
// other in the text built so far (so a placeholder brought in by an earlier
// argument is filled by a later one). Placeholders without an argument stay.
std::string formatString(std::string_view format, std::span<const platform::lang::Value> args);

template <typename... A> std::string formatString(std::string_view format, A&&... args) {
    const platform::lang::Value values[] = {platform::lang::Value(std::forward<A>(args))...,
                                            platform::lang::Value()};
    return formatString(format, std::span<const platform::lang::Value>(values, sizeof...(A)));
}

} // namespace scene::utils
