/*
 * Moves edges, tests containment and combines rectangles stored as an origin plus a size. Right
 * and bottom are computed from these, so moving the left or top edge has to correct the size as
 * well. Negative sizes are stored as given and count as empty.
 */
#include "platform/geom/Rectangle.h"

#include "platform/lang/NumberFormat.h"

#include <algorithm>

namespace platform::geom {

using lang::NumberFormat;

void Rectangle::setLeft(double v) {
    // The width is corrected while x still holds the old edge: x 10, width 20 and v 5 give width
    // 25, so the right edge stays at 30.
    width += x - v;
    x = v;
}

void Rectangle::setTop(double v) {
    height += y - v;
    y = v;
}

// Resizes rather than moves, since the bottom right corner stays put.
void Rectangle::setTopLeft(const Point& p) {
    setLeft(p.x);
    setTop(p.y);
}

void Rectangle::setBottomRight(const Point& p) {
    setRight(p.x);
    setBottom(p.y);
}

void Rectangle::setSize(const Point& p) {
    width = p.x;
    height = p.y;
}

bool Rectangle::contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
}

bool Rectangle::containsRect(const Rectangle& r) const {
    if (r.isEmpty()) return false;
    // Edges may coincide here, unlike in contains(), so a non-empty rectangle contains its equal.
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::equals(const Rectangle& r) const {
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double l = std::max(x, r.x);
    double t = std::max(y, r.y);
    double rt = std::min(right(), r.right());
    double b = std::min(bottom(), r.bottom());
    // Touching is not overlapping: spans 0 to 10 and 10 to 20 give l = rt = 10, hence empty.
    if (rt <= l || b <= t) return {};
    return {l, t, rt - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x);
    double t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

// Each side moves by the full amount, so the size changes by twice that and the centre stays.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

void Rectangle::setTo(double px, double py, double w, double h) {
    x = px;
    y = py;
    width = w;
    height = h;
}

std::string Rectangle::toString() const {
    return "(x=" + NumberFormat::toString(x) + ", y=" + NumberFormat::toString(y) +
           ", w=" + NumberFormat::toString(width) + ", h=" + NumberFormat::toString(height) + ")";
}

} // namespace platform::geom
