#pragma once

namespace ui::core {

// Marks a control that takes part in focus: the focus members of UIControl work
// only on controls that also derive from this (the button, the text input, the
// toggle switch); on any other control their setters refuse.
class IFocusDisplayObject {
  public:
    virtual ~IFocusDisplayObject() = default;
};

} // namespace ui::core
