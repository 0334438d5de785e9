#pragma once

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

} // namespace ui::layout
