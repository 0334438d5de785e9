#pragma once

#include <cstdint>

namespace platform::system {

class System {
  public:
    // Bytes of memory the process holds (its resident set), 0 when unknown.
    static double totalMemoryNumber();
    // The same, clamped to the 32-bit range.
    static uint32_t totalMemory();
};

} // namespace platform::system
