#pragma once

#include "platform/geom/Point.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/EventDispatcher.h"
#include "ui/layout/LayoutBoundsResult.h"
#include "ui/layout/ViewPortBounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui::layout {

using LayoutItems = std::vector<scene::display::DisplayObjectPtr>;

// A strategy that places a list of display objects in a view port. It announces
// every change of a setting with "change"; its owner then lays out again.
class ILayout : public scene::events::EventDispatcher {
  public:
    virtual bool requiresLayoutOnScroll() const = 0;
    // A null bounds behaves as fresh bounds; a null result is created.
    virtual LayoutBoundsResultPtr layout(LayoutItems& items, const ViewPortBounds* viewPortBounds = nullptr,
                                         LayoutBoundsResultPtr result = nullptr) = 0;
    virtual platform::geom::Point& getScrollPositionForIndex(int32_t index, const LayoutItems& items,
                                                             double x, double y, double width, double height,
                                                             platform::geom::Point& result) = 0;

  protected:
    ILayout() = default;
};

using ILayoutPtr = std::shared_ptr<ILayout>;

} // namespace ui::layout
