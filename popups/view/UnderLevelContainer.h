#pragma once

#include "scene/display/Sprite.h"

namespace popups::view {

// The bottom layer of the scene root: the laboratory and the header bar. The
// bench and the toolbox listen for touches on this layer itself, so while it is
// untouchable (a modal item stands, see ModalLayers) none of them hears one.
class UnderLevelContainer : public scene::display::Sprite {
  public:
    UnderLevelContainer() = default;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace popups::view
