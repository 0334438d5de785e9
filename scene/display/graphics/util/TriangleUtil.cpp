/*
 * Answers point tests with plain arithmetic and no state. The first triangle test is three calls
 * of isLeft, while the barycentric and line tests compute their own ratios.
 */
#include "scene/display/graphics/util/TriangleUtil.h"

namespace scene::display::graphics::util {

bool TriangleUtil::isLeft(double v0x, double v0y, double v1x, double v1y, double px, double py) {
    // The sign of a cross product: for (0,0) to (10,0) and the point (5,-3) it is -30, so a point
    // above a rightward line is left.
    return (v1x - v0x) * (py - v0y) - (v1y - v0y) * (px - v0x) < 0;
}

bool TriangleUtil::isPointInTriangle(double v0x, double v0y, double v1x, double v1y, double v2x, double v2y,
                                     double px, double py) {
    if (isLeft(v2x, v2y, v0x, v0y, px, py)) return false;
    if (isLeft(v0x, v0y, v1x, v1y, px, py)) return false;
    if (isLeft(v1x, v1y, v2x, v2y, px, py)) return false;
    return true;
}

bool TriangleUtil::isPointInTriangleBarycentric(double v0x, double v0y, double v1x, double v1y, double v2x,
                                                double v2y, double px, double py) {
    // Twice the signed area; dividing by it cancels the orientation. At zero the quotients are
    // infinite or NaN and the test fails.
    const double den = (v1y - v2y) * (v0x - v2x) + (v2x - v1x) * (v0y - v2y);
    const double a = ((v1y - v2y) * (px - v2x) + (v2x - v1x) * (py - v2y)) / den;
    const double b = ((v2y - v0y) * (px - v2x) + (v0x - v2x) * (py - v2y)) / den;
    return a > 0 && b > 0 && 1 - a - b > 0;
}

bool TriangleUtil::isPointOnLine(double v0x, double v0y, double v1x, double v1y, double px, double py,
                                 double distance) {
    const double dx = v1x - v0x, dy = v1y - v0y;
    // The projection as a fraction of the segment. Equal end points give NaN, which passes the
    // range check but fails the final comparison.
    const double t = ((px - v0x) * dx + (py - v0y) * dy) / (dx * dx + dy * dy);
    if (t < 0 || t > 1) return false;
    const double ex = px - (v0x + t * dx), ey = py - (v0y + t * dy);
    return ex * ex + ey * ey <= (distance + 1) * (distance + 1);
}

} // namespace scene::display::graphics::util
