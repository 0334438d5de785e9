#pragma once

#include <string_view>

namespace gesture::utils {

// Keys of a description's config record that the recognisers read.
class GestureConfigKey {
  public:
    GestureConfigKey() = delete;

    // The tap's margin around its target's bounds.
    static constexpr std::string_view MAX_DIST = "max_dist";
    // The hold's delay in milliseconds.
    static constexpr std::string_view TIME_THRESHOLD = "timeThreshold";
    // The tap measures its drag from the first contact instead of against the bounds.
    static constexpr std::string_view POINT_MODE = "pointMode";
    // Milliseconds after which a held press is no longer a tap (0: never).
    static constexpr std::string_view LONG_FAILED = "longFailed";
    // The tap's allowed drag in point mode; setting it turns point mode on.
    static constexpr std::string_view POINT_DISTANCE = "pointDistance";
    // A function of no arguments; when it answers false the manager's pass ends.
    static constexpr std::string_view SHOULD_RECEIVE_TOUCH = "shouldReceiveTouch";
};

} // namespace gesture::utils
