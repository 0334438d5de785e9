/*
 * Receives lists of values as plain or error output; Printer uses only print, passing one joined
 * text.
 */
#pragma once

#include "platform/lang/Value.h"

#include <span>

namespace shell::logging {

// A logger behind Printer.
class ILog {
  public:
    virtual ~ILog() = default;

    virtual void print(std::span<const platform::lang::Value> rest) = 0;
    virtual void errorPrint(std::span<const platform::lang::Value> rest) = 0;
    virtual void clear() = 0;
};

} // namespace shell::logging
