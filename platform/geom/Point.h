#pragma once

#include <string>

namespace platform::geom {

// The runtime's 2D point: a plain value, copied freely.
struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}

    double length() const;
    Point add(const Point& v) const { return {x + v.x, y + v.y}; }
    Point subtract(const Point& v) const { return {x - v.x, y - v.y}; }
    Point clone() const { return *this; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the point to the given length; a zero point stays zero.
    void normalize(double thickness);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void setTo(double px, double py) {
        x = px;
        y = py;
    }
    void copyFrom(const Point& p) { *this = p; }

    static double distance(const Point& a, const Point& b);
    // f = 1 gives p1, f = 0 gives p2.
    static Point interpolate(const Point& p1, const Point& p2, double f);
    static Point polar(double length, double angle);

    // "(x=1, y=2)"
    std::string toString() const;
};

} // namespace platform::geom
