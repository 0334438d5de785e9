#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// The system mouse pointer, shown with SDL's system cursors.
class Mouse {
  public:
    static bool supportsCursor() { return true; }
    static const std::string& cursor();
    // One of MouseCursor's names; others throw ArgumentError. Without a window
    // the choice is only remembered.
    static void setCursor(std::string_view cursor);
    static void hide();
    static void show();
};

} // namespace platform::ui
