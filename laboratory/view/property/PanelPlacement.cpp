#include "laboratory/view/property/PanelPlacement.h"

#include <algorithm>

namespace laboratory::view::property {

PanelPlacement PanelPlacement::place(const Panel& panel, const Target& target,
                                     const platform::geom::Rectangle& area) {
    PanelPlacement out;
    const double aboveTop = target.aboveY - panel.pivotY;
    const double belowTop = target.belowY;
    // Above unless that reaches under the header bar; an apparatus too tall
    // for either keeps the panel above, held under the bar.
    out.above = aboveTop >= area.y || belowTop + panel.height > area.bottom();
    // Clear of the header bar first, should the screen be lower than a panel.
    const double top =
        std::max(area.y, std::min(out.above ? aboveTop : belowTop, area.bottom() - panel.height));
    const double left = std::max(area.x, std::min(target.x - panel.pivotX, area.right() - panel.width));
    out.x = left + panel.pivotX;
    out.y = top + panel.pivotY;
    out.pointerX = target.x - left;
    return out;
}

} // namespace laboratory::view::property
