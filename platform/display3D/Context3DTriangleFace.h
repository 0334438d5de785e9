#pragma once

namespace platform::display3d {

// Faces for setCulling. A front face winds counter-clockwise in clip space
// (x right, y up).
struct Context3DTriangleFace {
    static constexpr const char* NONE = "none";
    static constexpr const char* FRONT = "front";
    static constexpr const char* BACK = "back";
    static constexpr const char* FRONT_AND_BACK = "frontAndBack";
};

} // namespace platform::display3d
