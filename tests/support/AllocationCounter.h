#pragma once

#include <cstdint>

namespace testsupport {

// Counts calls of the global operator new made by this program. Using the
// class links in the counting operator new.
class AllocationCounter {
  public:
    static uint64_t count();
};

} // namespace testsupport
