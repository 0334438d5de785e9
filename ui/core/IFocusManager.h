#pragma once

#include <memory>

namespace scene::display {
class DisplayObjectContainer;
}

namespace ui::core {

class UIControl;

// Moves focus among the focusable controls below its root. Changing the focus
// dispatches "focusOut" on the previous control and "focusIn" on the new one.
class IFocusManager {
  public:
    virtual ~IFocusManager() = default;

    virtual bool isEnabled() const = 0;
    virtual void setIsEnabled(bool value) = 0;
    virtual std::shared_ptr<UIControl> focus() const = 0;
    virtual void setFocus(const std::shared_ptr<UIControl>& value) = 0;
    virtual scene::display::DisplayObjectContainer* root() const = 0;
};

using IFocusManagerPtr = std::shared_ptr<IFocusManager>;

} // namespace ui::core
