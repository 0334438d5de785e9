#pragma once

namespace platform::display3d {

// The program types of setProgramConstants*.
struct Context3DProgramType {
    static constexpr const char* VERTEX = "vertex";
    static constexpr const char* FRAGMENT = "fragment";
};

} // namespace platform::display3d
