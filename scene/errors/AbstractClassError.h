/*
 * An error with a default message and id 0, both replaceable by the thrower; name stays the same
 * whatever the message says.
 */
#pragma once

#include "platform/lang/Error.h"

#include <string>

namespace scene::errors {

class AbstractClassError : public platform::lang::Error {
  public:
    explicit AbstractClassError(std::string message = "Cannot instantiate abstract class", int id = 0)
        : Error(std::move(message), id) {}
    const char* name() const override { return "AbstractClassError"; }
};

} // namespace scene::errors
