#pragma once

#include "scene/events/EventDispatcher.h"

#include <memory>

namespace ui::layout {

// Per-child settings read by the parent's layout; every change of a property
// dispatches "change", which the child forwards to its parent as "layoutDataChange".
class ILayoutData : public scene::events::EventDispatcher {
  protected:
    ILayoutData() = default;
};

using ILayoutDataPtr = std::shared_ptr<ILayoutData>;

} // namespace ui::layout
