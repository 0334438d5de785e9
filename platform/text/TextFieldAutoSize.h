#pragma once

namespace platform::text {

// The runtime's auto-size modes of a text field: which edge stays where it is
// when the field takes the size of its text.
struct TextFieldAutoSize {
    static constexpr const char* NONE = "none";
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
};

} // namespace platform::text
