#pragma once

#include <cstdint>

namespace platform::display3d {

// The buffers clear() writes.
struct Context3DClearMask {
    static constexpr uint32_t COLOR = 1;
    static constexpr uint32_t DEPTH = 2;
    static constexpr uint32_t STENCIL = 4;
    static constexpr uint32_t ALL = 7;
};

} // namespace platform::display3d
