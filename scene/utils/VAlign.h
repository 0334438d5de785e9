#pragma once

#include <string_view>

namespace scene::utils {

// Vertical alignment names; the check compares whole strings, case-sensitive.
class VAlign {
  public:
    VAlign() = delete;

    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view BOTTOM = "bottom";

    static constexpr bool isValid(std::string_view vAlign) {
        return vAlign == TOP || vAlign == CENTER || vAlign == BOTTOM;
    }
};

} // namespace scene::utils
