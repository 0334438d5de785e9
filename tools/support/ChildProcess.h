#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::support {

// Starts a build-time program with an argument vector (never through a shell, so
// no file name is ever taken apart or interpreted) and waits for it.
class ChildProcess {
  public:
    struct Result {
        // The exit code; -1 when the program could not be started or was killed.
        int exitCode = -1;
        std::vector<uint8_t> output; // its standard output, when captured
        bool ok() const { return exitCode == 0; }
    };

    // argv[0] is looked up on PATH when it holds no slash. Standard error goes to
    // ours, so the program's own complaints reach the build log.
    static Result run(const std::vector<std::string>& argv, bool captureOutput = false);
};

} // namespace tools::support
