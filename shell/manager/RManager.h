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

    // For tests whose subject is not the start-up load (the application loads
    // once): while on, a manager made on the GPU context of an earlier load takes
    // that load's two textures at once and completes on the next turn of the loop,
    // instead of reading and uploading the same atlases again. Each manager is still
    // new; only the textures are shared. Off by default.
    static void shareStartUpLoad(bool on);
};

} // namespace shell::manager
