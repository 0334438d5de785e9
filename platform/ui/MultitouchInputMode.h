/*
 * The mode names that Multitouch::setInputMode accepts, compared by content.
 */
#pragma once

namespace platform::ui {

struct MultitouchInputMode {
    static constexpr const char* GESTURE = "gesture";
    static constexpr const char* NONE = "none";
    static constexpr const char* TOUCH_POINT = "touchPoint";
};

} // namespace platform::ui
