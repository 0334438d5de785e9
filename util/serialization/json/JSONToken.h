#pragma once

#include "util/serialization/json/JSONTokenType.h"

#include "platform/lang/Value.h"

namespace util::serialization::json {

// One token: punctuation carries its character as text, literals their value,
// a string its unescaped text and a number its Number.
struct JSONToken {
    JSONTokenType type = JSONTokenType::UNKNOWN;
    platform::lang::Value value = platform::lang::Value::null();
};

} // namespace util::serialization::json
