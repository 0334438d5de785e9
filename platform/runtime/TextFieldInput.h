#pragma once

#include "platform/lang/Forward.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <memory>

namespace platform::display {
class DisplayObjectContainer;
class InteractiveObject;
class Stage;
} // namespace platform::display

namespace platform::text {
class TextField;
}

namespace platform::runtime {

// The runtime's first input filter: native text fields take their input before
// the scene does.
//
// A press on a visible field that takes presses (topmost first) focuses it and
// places its caret; the moves and the release that follow go to it too. A press
// elsewhere first takes focus from a focused field, then goes on to the stage,
// as desktop programs do. While a field has focus its key events are dispatched
// on it (bubbling to the stage) and then, unless prevented, edit it; typed text
// and the input method's composition go only to it. Text input (and so the
// input method) is on exactly while an input field has focus.
//
// Each of those focus moves is first offered as a cancellable event, dispatched
// on the focused object (or the stage) and bubbling: "mouseFocusChange" before a
// press moves focus, "keyFocusChange" (keyCode 9, shiftKey) on a Tab key-down,
// whose default moves focus to the next (or previous) visible tab-enabled
// object in display-list order, wrapping around. A cancelled press goes on to
// the stage; the Tab key itself is then delivered as usual.
class TextFieldInput {
  public:
    explicit TextFieldInput(display::Stage& stage);
    ~TextFieldInput();
    TextFieldInput(const TextFieldInput&) = delete;
    TextFieldInput& operator=(const TextFieldInput&) = delete;

    // True when the event was taken.
    bool handle(const SDL_Event& event);

    // The topmost visible field under a stage point that a press may focus, or null.
    static std::shared_ptr<text::TextField> fieldAt(const display::DisplayObjectContainer& root, double x,
                                                    double y);

  private:
    std::shared_ptr<text::TextField> focusedField() const;
    void focusChanged();
    // The input method's window follows the caret.
    void placeCandidateWindow(const text::TextField& field) const;
    bool key(const SDL_KeyboardEvent& e);
    // False when a listener cancelled the move.
    bool offerFocusChange(const char* type, const std::shared_ptr<display::InteractiveObject>& related,
                          bool shift, uint32_t keyCode);
    void tabFocus(bool backwards);

    display::Stage& mStage;
    std::weak_ptr<text::TextField> mPressed;
    lang::FunctionPtr mFocusListener;
};

} // namespace platform::runtime
