#pragma once

#include "ui/controls/ToggleSwitch.h"

#include <memory>

namespace laboratory::view::component {

// The laboratory's on/off switch: the start-up atlas's thumb over its "on"
// track, no texts, and on from the start.
class ZVToggleSwitch : public ui::controls::ToggleSwitch {
  public:
    ZVToggleSwitch();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

using ZVToggleSwitchPtr = std::shared_ptr<ZVToggleSwitch>;

} // namespace laboratory::view::component
