#pragma once

#include <cstdint>

namespace platform::ui {

// Where on the keyboard a key sits (`keyLocation`).
struct KeyLocation {
    static constexpr uint32_t STANDARD = 0;
    static constexpr uint32_t LEFT = 1;
    static constexpr uint32_t RIGHT = 2;
    static constexpr uint32_t NUM_PAD = 3;
};

} // namespace platform::ui
