#pragma once

#include "scene/display/DisplayObject.h"
#include "ui/core/interfaceOf.h"
#include "ui/layout/ILayoutData.h"

namespace ui::layout {

// A display object that a layout positions, with its own layout data.
class ILayoutDisplayObject {
  public:
    virtual ~ILayoutDisplayObject() = default;

    virtual const ILayoutDataPtr& layoutData() const = 0;
    virtual void setLayoutData(ILayoutDataPtr value) = 0;
    virtual bool includeInLayout() const = 0;
    virtual void setIncludeInLayout(bool value) = 0;
};

// Whether layouts pass `item` over; only a layout display object can ask for that.
inline bool isExcludedFromLayout(const scene::display::DisplayObject& item) {
    const auto* layoutItem = core::interfaceOf<const ILayoutDisplayObject>(&item);
    return layoutItem && !layoutItem->includeInLayout();
}

} // namespace ui::layout
