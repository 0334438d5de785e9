#pragma once

#include <limits>
#include <memory>

namespace ui::layout {

// What an owner tells a layout about its view port. Owners keep one and refill it
// before every pass, so a pass allocates nothing.
struct ViewPortBounds {
    double x = 0;
    double y = 0;
    double scrollX = 0;
    double scrollY = 0;
    double explicitWidth = std::numeric_limits<double>::quiet_NaN();
    double explicitHeight = std::numeric_limits<double>::quiet_NaN();
    double minWidth = 0;
    double minHeight = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();
};

using ViewPortBoundsPtr = std::shared_ptr<ViewPortBounds>;

} // namespace ui::layout
