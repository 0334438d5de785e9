/*
 * An error carrying a default message about the context; a caller may give its own text and id,
 * while name stays fixed.
 */
#pragma once

#include "platform/lang/Error.h"

#include <string>

namespace scene::errors {

class MissingContextError : public platform::lang::Error {
  public:
    explicit MissingContextError(std::string message = "SceneDriver context is missing", int id = 0)
        : Error(std::move(message), id) {}
    const char* name() const override { return "MissingContextError"; }
};

} // namespace scene::errors
