/*
 * The pointer names that Mouse::setCursor accepts; BUTTON and HAND select the same system cursor
 * there.
 */
#pragma once

namespace platform::ui {

struct MouseCursor {
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* AUTO = "auto";
    static constexpr const char* BUTTON = "button";
    static constexpr const char* HAND = "hand";
    static constexpr const char* IBEAM = "ibeam";
};

} // namespace platform::ui
