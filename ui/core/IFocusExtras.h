#pragma once

#include "scene/display/Forward.h"

#include <vector>

namespace ui::core {

// A container with display objects visited before and after its children in tab order.
class IFocusExtras {
  public:
    virtual ~IFocusExtras() = default;

    virtual const std::vector<scene::display::DisplayObjectPtr>& focusExtrasBefore() const = 0;
    virtual const std::vector<scene::display::DisplayObjectPtr>& focusExtrasAfter() const = 0;
};

} // namespace ui::core
