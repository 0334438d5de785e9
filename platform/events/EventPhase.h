#pragma once

#include <cstdint>

namespace platform::events {

// The runtime's numbers for where an event is on its way.
struct EventPhase {
    static constexpr uint32_t CAPTURING_PHASE = 1;
    static constexpr uint32_t AT_TARGET = 2;
    static constexpr uint32_t BUBBLING_PHASE = 3;
};

} // namespace platform::events
