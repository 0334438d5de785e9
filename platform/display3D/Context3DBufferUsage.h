#pragma once

namespace platform::display3d {

// Buffer usage hints.
struct Context3DBufferUsage {
    static constexpr const char* STATIC_DRAW = "staticDraw";
    static constexpr const char* DYNAMIC_DRAW = "dynamicDraw";
};

} // namespace platform::display3d
