#pragma once

#include "scene/display/Sprite.h"

namespace app {

// The top layer of the scene root: popups and alerts.
// FIXME: a plain sprite until the popups' layer completes it.
class TopLevelContainer : public scene::display::Sprite {
  public:
    TopLevelContainer() = default;
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace app
