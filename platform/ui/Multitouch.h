#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// How touch screens reach the application. In "touchPoint" mode the stage
// receives "touchBegin"/"touchMove"/"touchEnd" and the mouse events that SDL
// makes up from touches are dropped; in the other modes touches act as the mouse.
class Multitouch {
  public:
    static const std::string& inputMode();
    // "gesture", "none" or "touchPoint"; others throw ArgumentError.
    static void setInputMode(std::string_view mode);
    static bool supportsTouchEvents();
    static int maxTouchPoints();
};

} // namespace platform::ui
