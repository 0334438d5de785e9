#pragma once

#include "platform/geom/Point.h"

#include <string>

namespace platform::geom {

// The runtime's axis-aligned rectangle, a plain value. Its area is half open:
// the left and top edges are inside, the right and bottom edges outside.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Moving an edge keeps the opposite edge where it is.
    void setLeft(double v);
    void setTop(double v);
    void setRight(double v) { width = v - x; }
    void setBottom(double v) { height = v - y; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }
    void setTopLeft(const Point& p);
    void setBottomRight(const Point& p);
    void setSize(const Point& p);

    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool isEmpty() const { return !(width > 0 && height > 0); }
    void setEmpty() { x = y = width = height = 0; }
    bool equals(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
    // The overlap, or an empty (0, 0, 0, 0) rectangle when there is none.
    Rectangle intersection(const Rectangle& r) const;
    // The bounds of both; an empty rectangle does not count.
    Rectangle unionWith(const Rectangle& r) const;

    void inflate(double dx, double dy);
    void inflatePoint(const Point& p) { inflate(p.x, p.y); }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void setTo(double px, double py, double w, double h);
    void copyFrom(const Rectangle& r) { *this = r; }
    Rectangle clone() const { return *this; }

    // "(x=0, y=0, w=10, h=20)"
    std::string toString() const;
};

} // namespace platform::geom
