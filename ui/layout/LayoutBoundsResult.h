#pragma once

#include <limits>
#include <memory>

namespace ui::layout {

// What a layout reports back. A layout writes only the fields it computes, so a
// reused result keeps the others.
struct LayoutBoundsResult {
    double contentX = 0;
    double contentY = 0;
    double viewPortWidth = std::numeric_limits<double>::quiet_NaN();
    double viewPortHeight = std::numeric_limits<double>::quiet_NaN();
    double contentWidth = std::numeric_limits<double>::quiet_NaN();
    double contentHeight = std::numeric_limits<double>::quiet_NaN();
};

using LayoutBoundsResultPtr = std::shared_ptr<LayoutBoundsResult>;

} // namespace ui::layout
