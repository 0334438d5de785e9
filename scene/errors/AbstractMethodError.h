/*
 * An error that passes its message and id on to the base class, with defaults for both, and
 * overrides name so that handlers can tell it apart.
 */
#pragma once

#include "platform/lang/Error.h"

#include <string>

namespace scene::errors {

class AbstractMethodError : public platform::lang::Error {
  public:
    explicit AbstractMethodError(std::string message = "Method needs to be implemented in subclass",
                                 int id = 0)
        : Error(std::move(message), id) {}
    const char* name() const override { return "AbstractMethodError"; }
};

} // namespace scene::errors
