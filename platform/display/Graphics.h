#pragma once

#include "platform/display/Forward.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

#include <cairo.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::display {

// The vector drawing of a sprite or shape: runs of rectangles and circles, each
// run drawn under one fill and one line style, kept as drawn and painted with
// Cairo in order.
//
// FIXME: no curves or gradients yet; they come when something draws them.
class Graphics : public lang::NativeObject {
  public:
    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Drops everything drawn so far and ends any fill and line.
    void clear();
    // Starts a fill of 0xRRGGBB at `alpha` (kept within 0..1) for the shapes
    // drawn until endFill; a fill still open ends first.
    void beginFill(uint32_t color, double alpha = 1.0);
    void endFill();
    // Outlines the shapes drawn from now on with a line centred on their edge,
    // `thickness` wide (kept within 0..255) in 0xRRGGBB at `alpha`, round caps
    // and joins, scaled with the object. A thickness that is not a number ends
    // the line.
    void lineStyle(double thickness, uint32_t color = 0, double alpha = 1.0);
    // Each shape takes the current fill and line; without either it paints nothing.
    void drawRect(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);

    struct Line {
        double thickness = 0;
        uint32_t color = 0;
        double alpha = 1;
    };
    struct Circle {
        double x = 0, y = 0, radius = 0;
    };
    // One run of shapes under one fill (filled false: none) and one line.
    struct Fill {
        bool filled = true;
        uint32_t color = 0;
        double alpha = 1;
        std::optional<Line> line;
        std::vector<geom::Rectangle> rects;
        std::vector<Circle> circles;
    };
    const std::vector<Fill>& fills() const { return mFills; }

    // What the drawing covers, lines included (empty when nothing is drawn).
    geom::Rectangle bounds() const;
    void draw(cairo_t* cr, bool antialias) const;

  private:
    // The run that takes the next shape, started when the styles changed.
    Fill* currentRun();

    std::vector<Fill> mFills;
    bool mFilling = false;
    uint32_t mFillColor = 0;
    double mFillAlpha = 1;
    std::optional<Line> mLine;
    bool mRunOpen = false;
};

} // namespace platform::display
