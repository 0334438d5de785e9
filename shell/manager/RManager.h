#pragma once

#include "shell/interfaces/IRManager.h"

namespace shell::manager {

// The access point of the resource manager. Cannot be constructed.
class RManager {
  public:
    RManager() = delete;

    // The manager, made by the first call, which also starts the start-up load:
    // so the first call needs a current scene driver with its GPU context. When
    // the load cannot start the error passes out and nothing is kept.
    static interfaces::IRManager& getInstance();
};

} // namespace shell::manager
