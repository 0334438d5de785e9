#pragma once

#include <functional>

namespace shell {

// The one way back to a fresh process for tests. Each singleton of the shell and
// of the layers above enrolls its own reset when it is created; resetAll() runs
// them, the latest first, and forgets them. The application never calls it:
// its singletons live to the end of the run.
class SingletonReset {
  public:
    static void enroll(std::function<void()> reset);
    static void resetAll();
};

} // namespace shell
