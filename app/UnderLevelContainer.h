#pragma once

#include "scene/display/Sprite.h"

namespace app {

// The bottom layer of the scene root: the header and the content.
// FIXME: a plain sprite until the popups' layer completes it.
class UnderLevelContainer : public scene::display::Sprite {
  public:
    UnderLevelContainer() = default;
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace app
