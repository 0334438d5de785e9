#pragma once

#include "platform/lang/Error.h"

#include <memory>

namespace util {

// The object behind a pointer argument, or the runtime's null-reference error:
// what the utilities do with a null they cannot work on.
template <typename T> T& need(const std::shared_ptr<T>& p) {
    if (!p) throw platform::lang::nullObjectError();
    return *p;
}

} // namespace util
