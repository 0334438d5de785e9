/*
 * Gives event names as compile-time constants, so that dispatcher and listener share one spelling
 * and a mistyped name fails to compile instead of never matching.
 */
#pragma once

#include <string_view>

namespace ui::events {

// The event names of the UI library.
class UIEventType {
  public:
    // Static constexpr members are implicitly inline, so they need no definition in a source file.
    // The views point at string literals, which live as long as the program, so a view may be kept
    // without copying its text.
    static constexpr std::string_view INITIALIZE = "initialize";
    static constexpr std::string_view CREATION_COMPLETE = "creationComplete";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view ENTER = "enter";
    static constexpr std::string_view CLEAR = "clear";
    static constexpr std::string_view SCROLL_START = "scrollStart";
    static constexpr std::string_view SCROLL_COMPLETE = "scrollComplete";
    static constexpr std::string_view BEGIN_INTERACTION = "beginInteraction";
    static constexpr std::string_view END_INTERACTION = "endInteraction";
    static constexpr std::string_view TRANSITION_START = "transitionStart";
    static constexpr std::string_view TRANSITION_COMPLETE = "transitionComplete";
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";
    static constexpr std::string_view RENDERER_ADD = "rendererAdd";
    static constexpr std::string_view RENDERER_REMOVE = "rendererRemove";
    static constexpr std::string_view ERROR = "error";
    // Spelled differently from the layout data's own "change", so a listener for one does not
    // receive the other.
    static constexpr std::string_view LAYOUT_DATA_CHANGE = "layoutDataChange";
    static constexpr std::string_view LONG_PRESS = "longPress";
    static constexpr std::string_view SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
    static constexpr std::string_view SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";
};

} // namespace ui::events
