#pragma once

namespace scene::display::graphics::util {

// Point and triangle predicates on the y-down screen: "left" of a directed line
// is the left-hand side of the direction of travel as seen on the screen.
class TriangleUtil {
  public:
    TriangleUtil() = delete;

    // Strictly left of V0 -> V1.
    static bool isLeft(double v0x, double v0y, double v1x, double v1y, double px, double py);
    // Inside a triangle that is clockwise on screen, edges and corners included;
    // a triangle of the other orientation contains no point.
    static bool isPointInTriangle(double v0x, double v0y, double v1x, double v1y, double v2x, double v2y,
                                  double px, double py);
    // Strictly inside, either orientation.
    static bool isPointInTriangleBarycentric(double v0x, double v0y, double v1x, double v1y, double v2x,
                                             double v2y, double px, double py);
    // Within distance + 1 of the segment V0 - V1 (beside it, not beyond its ends).
    static bool isPointOnLine(double v0x, double v0y, double v1x, double v1y, double px, double py,
                              double distance);
};

} // namespace scene::display::graphics::util
