#pragma once

#include <functional>
#include <string>

namespace test {

// Runs `body` in a forked child and waits at most `seconds` for it: code that
// could block for ever (a FIFO, a server that never answers) fails its test
// instead of hanging the run. The child's exit status is `body`'s result.
//
// Returns the exit status, kHung when the child was killed at the time limit,
// or kCrashed when a signal ended it.
struct BoundedChild {
    static constexpr int kHung = -1;
    static constexpr int kCrashed = -2;
    static int run(const std::function<int()>& body, int seconds = 10);
};

// Entries that are not regular files, made for tests of readers that must skip
// them: "fifo", "socket", "folder" and "device" (a link to /dev/zero, which
// never ends). Returns false when `kind` could not be made.
bool makeOddEntry(const std::string& path, const std::string& kind);

} // namespace test
