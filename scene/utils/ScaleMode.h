#pragma once

#include <string_view>

namespace scene::utils {

// How RectangleUtil::fit scales a rectangle into another.
class ScaleMode {
  public:
    ScaleMode() = delete;

    // Keep the size, centre it.
    static constexpr std::string_view NONE = "none";
    // Scale uniformly until the target is covered (parts may stick out).
    static constexpr std::string_view NO_BORDER = "noBorder";
    // Scale uniformly until the whole rectangle fits inside the target.
    static constexpr std::string_view SHOW_ALL = "showAll";

    static constexpr bool isValid(std::string_view scaleMode) {
        return scaleMode == SHOW_ALL || scaleMode == NO_BORDER || scaleMode == NONE;
    }
};

} // namespace scene::utils
