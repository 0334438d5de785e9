/*
 * Provides lengths, distances and polar conversion for 2D points; distance and normalize both rest
 * on length.
 */
#include "platform/geom/Point.h"

#include "platform/lang/NumberFormat.h"

#include <cmath>

namespace platform::geom {

using lang::NumberFormat;

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

void Point::normalize(double thickness) {
    double len = length();
    // A point at the origin has no direction to keep, so it stays unchanged, whatever the
    // thickness.
    if (len > 0) {
        double f = thickness / len;
        x *= f;
        y *= f;
    }
}

double Point::distance(const Point& a, const Point& b) {
    return a.subtract(b).length();
}

Point Point::interpolate(const Point& p1, const Point& p2, double f) {
    // f is the share of p1: 1 gives p1 and 0 gives p2. Between x = 10 and x = 20, 0.25 gives 17.5.
    return {p2.x + f * (p1.x - p2.x), p2.y + f * (p1.y - p2.y)};
}

Point Point::polar(double length, double angle) {
    return {length * std::cos(angle), length * std::sin(angle)};
}

std::string Point::toString() const {
    return "(x=" + NumberFormat::toString(x) + ", y=" + NumberFormat::toString(y) + ")";
}

} // namespace platform::geom
