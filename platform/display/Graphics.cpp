#include "platform/display/Graphics.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

lang::ClassInfo& Graphics::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Graphics", &NativeObject::staticClassInfo());
    return info;
}

void Graphics::clear() {
    mFills.clear();
    mFilling = false;
}

void Graphics::beginFill(uint32_t color, double alpha) {
    Fill fill;
    fill.color = color & 0xFFFFFF;
    fill.alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
    mFills.push_back(std::move(fill));
    mFilling = true;
}

void Graphics::endFill() {
    mFilling = false;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!mFilling || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) ||
        !std::isfinite(height))
        return;
    // A negative size draws towards the other side, as a path would.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    mFills.back().rects.emplace_back(x, y, width, height);
}

geom::Rectangle Graphics::bounds() const {
    geom::Rectangle out;
    bool any = false;
    for (const Fill& fill : mFills)
        for (const geom::Rectangle& r : fill.rects) {
            if (r.isEmpty()) continue;
            out = any ? out.unionWith(r) : r;
            any = true;
        }
    return out;
}

void Graphics::draw(cairo_t* cr, bool antialias) const {
    cairo_save(cr);
    if (!antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const Fill& fill : mFills) {
        if (fill.rects.empty()) continue;
        for (const geom::Rectangle& r : fill.rects)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_set_source_rgba(cr, ((fill.color >> 16) & 0xFF) / 255.0, ((fill.color >> 8) & 0xFF) / 255.0,
                              (fill.color & 0xFF) / 255.0, fill.alpha);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace platform::display
