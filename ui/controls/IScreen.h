#pragma once

#include <memory>
#include <string>

namespace ui::controls {

class ScreenNavigator;

// A screen that knows which navigator shows it and under which id; the navigator
// fills both while the screen is shown and empties them when it leaves. Screens
// are controls, but the interface stands alone: a control class that adds it
// would otherwise hold the control interface twice.
class IScreen {
  public:
    virtual ~IScreen() = default;
    virtual std::string screenID() const = 0;
    virtual void setScreenID(const std::string& value) = 0;
    virtual std::shared_ptr<ScreenNavigator> owner() const = 0;
    virtual void setOwner(const std::shared_ptr<ScreenNavigator>& value) = 0;
};

} // namespace ui::controls
