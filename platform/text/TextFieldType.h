#pragma once

namespace platform::text {

// The runtime's text field types: "input" fields are edited by the user.
struct TextFieldType {
    static constexpr const char* DYNAMIC = "dynamic";
    static constexpr const char* INPUT = "input";
};

} // namespace platform::text
