#pragma once

#include <string_view>

namespace gesture::utils {

// The gesture kinds: the keys of a description record, of a manager's node map
// and of the recogniser registry.
class GestureType {
  public:
    GestureType() = delete;

    static constexpr std::string_view TAP = "tap";
    static constexpr std::string_view DOUBLE_TAP = "doubleTap";
    static constexpr std::string_view HOLD = "hold";
    static constexpr std::string_view PAN = "pan";
    static constexpr std::string_view SWIPE = "swipe";
    static constexpr std::string_view PINCH = "pinch";
    static constexpr std::string_view ROTATE = "rotate";
};

} // namespace gesture::utils
