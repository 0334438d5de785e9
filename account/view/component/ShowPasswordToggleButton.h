#pragma once

#include "shell/base/BaseSprite.h"

#include <functional>
#include <memory>
#include <string>

namespace shell::base {
class BaseToggleButton;
}

namespace account::view::component {

// The "show"/"hide" switch at the end of a password input. Its callback gets
// the selection the button is about to take: true while the password is to be
// shown in clear.
class ShowPasswordToggleButton : public shell::base::BaseSprite {
  public:
    ShowPasswordToggleButton();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::function<void(bool)> buttonTriggeredCallback;
    std::shared_ptr<shell::base::BaseToggleButton> showPasswordButton;
    double ww = 100;
    double hh = 0;

    std::shared_ptr<shell::base::BaseToggleButton> createrButton(const std::string& label);

  private:
    void buttonTriggered();
};

} // namespace account::view::component
