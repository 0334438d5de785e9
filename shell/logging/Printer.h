#pragma once

#include "platform/lang/Value.h"

#include <array>
#include <memory>
#include <span>

namespace shell::logging {

class ILog;

// The log front: each message goes to the installed logger (its values joined
// by " - ", as one text) and to the runtime's trace output (joined by ",").
class Printer {
  public:
    Printer() = delete;

    // Null removes the logger.
    static void setLogger(std::shared_ptr<ILog> logger);

    static void print(std::span<const platform::lang::Value> rest);
    template <typename... A> static void print(A&&... values) {
        const std::array<platform::lang::Value, sizeof...(A)> rest{platform::lang::Value(values)...};
        print(std::span<const platform::lang::Value>(rest));
    }
};

} // namespace shell::logging
