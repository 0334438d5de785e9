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
    static constexpr double SWITCH_Y = 12;
    // The least gap between the text and its switch.
    static constexpr double LABEL_GAP = 16;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The text at its full size, centred on the switch's middle line; a text
    // too long for the room before the switch pushes the switch along.
    void setText(const std::string& str);
    // Where the switch stands at the least: clear of the text, never left of
    // its usual place.
    double switchXForText() const;
    // Puts the switch at `x`, so the switches of a pop-up stand in one column.
    void placeSwitch(double x);
    bool isSelect() const { return toggleSwitch->isSelected(); }

    ZVToggleSwitchPtr toggleSwitch;
    std::shared_ptr<ui::controls::Label> label;
    std::string broadCastString;

  private:
    void changeHandler(const platform::lang::Value& event);
};

using ZVLabelToggleSwitchPtr = std::shared_ptr<ZVLabelToggleSwitch>;

} // namespace laboratory::view::component
