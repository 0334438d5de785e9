#pragma once

#include <string_view>

namespace scene::events {

// The phases a touch goes through. A touch's phase is one of these strings.
class TouchPhase {
  public:
    TouchPhase() = delete;

    // Over the stage without pressing; only the mouse pointer hovers.
    static constexpr std::string_view HOVER = "hover";
    static constexpr std::string_view BEGAN = "began";
    static constexpr std::string_view MOVED = "moved";
    // Exists, but did not change in this dispatch.
    static constexpr std::string_view STATIONARY = "stationary";
    static constexpr std::string_view ENDED = "ended";
};

} // namespace scene::events
