#pragma once

#include "scene/display/Sprite.h"

#include <memory>
#include <vector>

namespace popups::view {

class PopupViewAbstract;

// The top layer of the scene root: the open popups, each added by itself, and
// the overlay that carries the current alert or prompt. Drawn above the bottom
// layer and reached first by touches.
class TopLevelContainer : public scene::display::Sprite {
  public:
    TopLevelContainer() = default;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The popups among the children, bottom to top; the alert overlay and any
    // other child are skipped. The layer is not changed.
    std::vector<std::shared_ptr<PopupViewAbstract>> getPopupViewAbstractArray() const;
};

} // namespace popups::view
