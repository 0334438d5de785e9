#pragma once

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace shell::utils {

// A picture of the whole screen at a reduced scale: the thumbnail of a saved
// experiment and the picture that is shared.
class StageBitmapData {
  public:
    // A bitmap of 2048 x scale by H x scale pixels (truncated), whatever the
    // device's pixel size: the current scene stage drawn straight at that size
    // (the stage filling it to its last partial pixel), opaque, white where
    // nothing covers the stage. The back buffer is left as it is. TypeError
    // 1009 without a running scene graph.
    static std::shared_ptr<platform::display::BitmapData> getStageBitmapData(double scale = 0.5);
};

} // namespace shell::utils
