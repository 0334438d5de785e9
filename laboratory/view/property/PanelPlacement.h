#pragma once

#include "platform/geom/Rectangle.h"

namespace laboratory::view::property {

// Where a property panel stands for its apparatus: above it where its top
// stays clear of `area`'s top (the header bar), else below it; then moved
// the least that keeps the whole bubble inside `area`, its pointer staying at
// the apparatus. All in the coordinates of the screen that holds the panel.
struct PanelPlacement {
    // The panel: its registration point (the pointer's tip, the panel's x and
    // y) and its bubble's size.
    struct Panel {
        double pivotX, pivotY, width, height;
    };
    // The apparatus: the point the tip touches from above, and the line
    // below it where the top of a panel standing below begins.
    struct Target {
        double x, aboveY, belowY;
    };

    static PanelPlacement place(const Panel& panel, const Target& target,
                                const platform::geom::Rectangle& area);

    double x = 0, y = 0;
    bool above = true;
    // Where the tip should be, in the panel's own coordinates.
    double pointerX = 0;
};

} // namespace laboratory::view::property
