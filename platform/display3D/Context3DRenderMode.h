#pragma once

namespace platform::display3d {

// Render modes of requestContext3D; both draw with the GPU driver (on a machine
// without a GPU that is the software rasteriser anyway).
struct Context3DRenderMode {
    static constexpr const char* AUTO = "auto";
    static constexpr const char* SOFTWARE = "software";
};

} // namespace platform::display3d
