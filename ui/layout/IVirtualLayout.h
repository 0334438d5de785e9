#pragma once

#include "ui/layout/ILayout.h"

namespace ui::layout {

// A layout that can work with only some of its items created: the others take the
// typical item's size.
class IVirtualLayout : public ILayout {
  public:
    virtual bool useVirtualLayout() const = 0;
    virtual void setUseVirtualLayout(bool value) = 0;
    virtual const scene::display::DisplayObjectPtr& typicalItem() const = 0;
    virtual void setTypicalItem(scene::display::DisplayObjectPtr value) = 0;
    // IllegalOperationError unless useVirtualLayout is true.
    virtual platform::geom::Point& measureViewPort(int32_t itemCount, const ViewPortBounds* viewPortBounds,
                                                   platform::geom::Point& result) = 0;
    // Empties `result` first, then IllegalOperationError unless useVirtualLayout is true.
    virtual std::vector<int32_t>& getVisibleIndicesAtScrollPosition(double scrollX, double scrollY,
                                                                    double width, double height,
                                                                    int32_t itemCount,
                                                                    std::vector<int32_t>& result) = 0;
};

using IVirtualLayoutPtr = std::shared_ptr<IVirtualLayout>;

} // namespace ui::layout
