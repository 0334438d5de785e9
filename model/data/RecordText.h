#pragma once

#include "platform/lang/ValueCast.h"

#include <optional>
#include <string>

// The records' texts start out unset. In by-name access and in files an unset
// text is null both ways, so a file keeps unset apart from empty.
template <> struct platform::lang::ValueCast<std::optional<std::string>> {
    static std::optional<std::string> from(const Value& v) {
        if (v.isNullish()) return std::nullopt;
        return v.toString();
    }
    static Value to(std::optional<std::string> s) { return s ? Value(std::move(*s)) : Value::null(); }
};
