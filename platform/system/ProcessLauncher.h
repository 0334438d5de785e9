#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::system {

// Starts other programs without a shell: the argument vector goes to the
// program as it is, so nothing in an argument is ever read as a command.
class ProcessLauncher {
  public:
    // Starts argv[0] (looked up on PATH) with `argv`; returns its process id, or
    // -1 when it could not be started. The caller reaps it.
    static pid_t spawn(const std::vector<std::string>& argv);
    // Starts it and reaps it in the background when it ends; returns whether it started.
    static bool spawnDetached(const std::vector<std::string>& argv);
};

} // namespace platform::system
