#pragma once

#include <string_view>

namespace scene::text {

// The auto-size modes of a text field: which sides of the box follow the text.
class TextFieldAutoSize {
  public:
    TextFieldAutoSize() = delete;

    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view HORIZONTAL = "horizontal";
    static constexpr std::string_view VERTICAL = "vertical";
    static constexpr std::string_view BOTH_DIRECTIONS = "bothDirections";

    static constexpr bool isHorizontal(std::string_view autoSize) {
        return autoSize == HORIZONTAL || autoSize == BOTH_DIRECTIONS;
    }
    static constexpr bool isVertical(std::string_view autoSize) {
        return autoSize == VERTICAL || autoSize == BOTH_DIRECTIONS;
    }
};

} // namespace scene::text
