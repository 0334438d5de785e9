#pragma once

#include "platform/display/Forward.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace platform::display {

// The vector drawing of a sprite or shape: a list of filled paths, kept as
// drawn and painted with Cairo.
//
// FIXME: only solid fills of rectangles so far; lines, curves, circles and
// gradients come when something draws them.
class Graphics : public lang::NativeObject {
  public:
    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Drops everything drawn so far and ends any fill.
    void clear();
    // Starts a fill of 0xRRGGBB at `alpha` (kept within 0..1) for the shapes
    // drawn until endFill; a fill still open ends first.
    void beginFill(uint32_t color, double alpha = 1.0);
    void endFill();
    // A rectangle in the current fill; outside a fill it paints nothing.
    void drawRect(double x, double y, double width, double height);

    struct Fill {
        uint32_t color = 0;
        double alpha = 1;
        std::vector<geom::Rectangle> rects;
    };
    const std::vector<Fill>& fills() const { return mFills; }

    // What the drawing covers (empty when nothing is drawn).
    geom::Rectangle bounds() const;
    void draw(cairo_t* cr, bool antialias) const;

  private:
    std::vector<Fill> mFills;
    bool mFilling = false;
};

} // namespace platform::display
