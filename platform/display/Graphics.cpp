/*
 * Records rectangles and circles as runs that share one fill and line style, then measures or
 * paints them in the order they were drawn. A style change only closes the open run; the next
 * shape, or beginFill itself, opens a new one holding a copy of the current styles. Later style
 * changes therefore leave recorded runs as they are. Both bounds and draw work from the recorded
 * runs alone and ignore the current style.
 */
#include "platform/display/Graphics.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::display {

lang::ClassInfo& Graphics::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Graphics", &NativeObject::staticClassInfo());
    return info;
}

namespace {

// NaN passes through clamp unchanged, so it is caught first and counts as opaque.
double unit(double alpha) {
    return std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
}

void setSource(cairo_t* cr, uint32_t color, double alpha) {
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, alpha);
}

} // namespace

void Graphics::clear() {
    mFills.clear();
    mFilling = false;
    mLine.reset();
    mRunOpen = false;
}

void Graphics::beginFill(uint32_t color, double alpha) {
    mFilling = true;
    mFillColor = color & 0xFFFFFF;
    mFillAlpha = unit(alpha);
    mRunOpen = false;
    // The run is there at once, so a fill without shapes is still listed.
    currentRun();
}

void Graphics::endFill() {
    mFilling = false;
    mRunOpen = false;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    if (std::isnan(thickness))
        mLine.reset();
    else
        mLine = Line{std::clamp(thickness, 0.0, 255.0), color & 0xFFFFFF, unit(alpha)};
    mRunOpen = false;
}

// Two rectangles after beginFill share a run; a lineStyle and then a circle start a second one.
// The pointer is into the vector, so it holds only until another run is added or the list is
// cleared.
Graphics::Fill* Graphics::currentRun() {
    if (!mFilling && !mLine) return nullptr;
    if (!mRunOpen) {
        Fill run;
        run.filled = mFilling;
        run.color = mFilling ? mFillColor : 0;
        run.alpha = mFilling ? mFillAlpha : 1;
        run.line = mLine;
        mFills.push_back(std::move(run));
        mRunOpen = true;
    }
    return &mFills.back();
}

void Graphics::drawRect(double x, double y, double width, double height) {
    // Checked before a run is asked for, so a rejected shape does not open an empty one.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
    Fill* run = currentRun();
    if (!run) return;
    // A negative size draws towards the other side, as a path would.
    if (width < 0) {
        // With x 10 and width -4 the stored rectangle starts at 6 and is 4 wide.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    run->rects.emplace_back(x, y, width, height);
}

void Graphics::drawCircle(double x, double y, double radius) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return;
    Fill* run = currentRun();
    if (!run) return;
    run->circles.push_back({x, y, std::abs(radius)});
}

geom::Rectangle Graphics::bounds() const {
    geom::Rectangle out;
    bool any = false;
    auto add = [&](geom::Rectangle r, double grow) {
        // The line is centred on the edge, so only half its thickness lies outside: radius 5 with
        // a line of 2 reaches 6 from the centre. Growing comes before the empty test, so a flat
        // shape can still count through its line.
        if (grow > 0) r.inflate(grow, grow);
        if (r.isEmpty()) return;
        out = any ? out.unionWith(r) : r;
        any = true;
    };
    for (const Fill& fill : mFills) {
        const double halfLine = fill.line ? fill.line->thickness / 2 : 0;
        for (const geom::Rectangle& r : fill.rects)
            add(r, halfLine);
        for (const Circle& c : fill.circles)
            add({c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius}, halfLine);
    }
    return out;
}

void Graphics::draw(cairo_t* cr, bool antialias) const {
    cairo_save(cr);
    if (!antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Where two shapes of one run overlap, even-odd leaves a hole; shapes in separate runs paint
    // over each other.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Fill& fill : mFills) {
        if (fill.rects.empty() && fill.circles.empty()) continue;
        cairo_new_path(cr);
        for (const geom::Rectangle& r : fill.rects)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        for (const Circle& c : fill.circles) {
            // Without a new sub-path, Cairo would join the previous shape to the arc's start with
            // a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x, c.y, c.radius, 0, 2 * std::numbers::pi);
            cairo_close_path(cr);
        }
        if (fill.filled) {
            setSource(cr, fill.color, fill.alpha);
            // The path is kept because the outline below strokes the same shapes.
            cairo_fill_preserve(cr);
        }
        if (fill.line) {
            // A zero thickness is the thinnest line there is: one pixel.
            double width = fill.line->thickness;
            if (width <= 0) {
                double dx = 1, dy = 0;
                // At a scale of 2 one device pixel is 0.5 user units, so the width becomes 0.5 and
                // still paints one pixel.
                cairo_device_to_user_distance(cr, &dx, &dy);
                width = std::hypot(dx, dy);
            }
            cairo_set_line_width(cr, width);
            setSource(cr, fill.line->color, fill.line->alpha);
            cairo_stroke_preserve(cr);
        }
        // The path is not part of what cairo_restore puts back, so it is cleared here to keep it
        // from the caller's next drawing.
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

} // namespace platform::display
