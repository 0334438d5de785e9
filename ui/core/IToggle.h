#pragma once

namespace ui::core {

// A control with a selected state (the toggle button, the check box, the toggle
// switch); the toggle-aware state value selector reads it.
class IToggle {
  public:
    virtual ~IToggle() = default;

    virtual bool isSelected() const = 0;
    virtual void setIsSelected(bool value) = 0;
};

} // namespace ui::core
