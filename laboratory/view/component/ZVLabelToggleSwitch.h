#pragma once

#include "laboratory/view/component/ZVToggleSwitch.h"
#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"
#include "ui/controls/Label.h"

#include <memory>
#include <string>

namespace laboratory::view::component {

// One row of the display-toggles pop-up: the option's text and its switch.
// Each flip is passed on as the row's own "change" and then sent as the
// configured notification with the switch's new state.
class ZVLabelToggleSwitch : public shell::base::BaseSprite {
  public:
    ZVLabelToggleSwitch();

    static constexpr double SWITCH_X = 130;
    // The text's widest run, keeping a gap before the switch.
    static constexpr double LABEL_ROOM = SWITCH_X - 10;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void setText(const std::string& str);
    bool isSelect() const { return toggleSwitch->isSelected(); }

    ZVToggleSwitchPtr toggleSwitch;
    std::shared_ptr<ui::controls::Label> label;
    std::string broadCastString;

  private:
    void changeHandler(const platform::lang::Value& event);
};

using ZVLabelToggleSwitchPtr = std::shared_ptr<ZVLabelToggleSwitch>;

} // namespace laboratory::view::component
