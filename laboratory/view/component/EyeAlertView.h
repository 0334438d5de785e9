#pragma once

#include "shell/base/BaseSprite.h"
#include "ui/data/Forward.h"
#include "ui/display/Forward.h"

#include <memory>

namespace laboratory::view::component {

// The display-toggles pop-up: a bubble with one labelled switch per display
// option of the configuration.
class EyeAlertView : public shell::base::BaseSprite {
  public:
    EyeAlertView();

    // The bubble's least width, and where the rows start.
    static constexpr double WIDTH = 320;
    static constexpr double ROW_X = 60;
    // Room kept right of the switches.
    static constexpr double RIGHT_MARGIN = 30;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // One row per item (`label`, `broadCastString`); rows already there stay.
    // The bubble is as wide as its longest row needs, 320 at the least.
    void setData(const std::shared_ptr<ui::data::ListCollection>& dp);
    // Adds the pop-up to `dis` with its bottom edge centred on (x, y).
    void show(const std::shared_ptr<scene::display::DisplayObjectContainer>& dis, double x, double y);

    std::shared_ptr<ui::display::Scale9Image> bg;
};

using EyeAlertViewPtr = std::shared_ptr<EyeAlertView>;

} // namespace laboratory::view::component
