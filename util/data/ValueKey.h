#pragma once

#include "platform/lang/Value.h"

#include <cstddef>

namespace util::data {

// Hashing and equality for tables keyed by any value: objects by identity,
// texts by their characters, numbers by value (3 and 3.0 are one key).
// NOTE: unlike ===, NaN finds itself, as a key of the runtime's tables does;
// otherwise a NaN key could be stored but never found or removed.
struct ValueKeyHash {
    size_t operator()(const platform::lang::Value& v) const;
};

struct ValueKeyEqual {
    bool operator()(const platform::lang::Value& a, const platform::lang::Value& b) const;
};

} // namespace util::data
