#pragma once

#include <string_view>

namespace scene::utils {

// Horizontal alignment names; the check compares whole strings, case-sensitive.
class HAlign {
  public:
    HAlign() = delete;

    static constexpr std::string_view LEFT = "left";
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view RIGHT = "right";

    static constexpr bool isValid(std::string_view hAlign) {
        return hAlign == LEFT || hAlign == CENTER || hAlign == RIGHT;
    }
};

} // namespace scene::utils
