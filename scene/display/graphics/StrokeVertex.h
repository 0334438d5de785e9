#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace scene::display::graphics {

// One vertex of a stroke's line: position, full thickness, two colours (the
// first for the mesh vertex on the left of the line, v = 0; the second for the
// one on the right, v = 1), the texture coordinate along the line, and whether
// it joins two polylines. Taken from a process-wide pool.
class StrokeVertex {
  public:
    double x = NAN;
    double y = NAN;
    double u = NAN;
    double v = NAN;
    double r1 = NAN, g1 = NAN, b1 = NAN, a1 = NAN;
    double r2 = NAN, g2 = NAN, b2 = NAN, a2 = NAN;
    double thickness = NAN;
    uint32_t degenerate = 0;

    // A vertex from the pool, or a new one; it keeps the values it had.
    static StrokeVertex* getInstance();
    static void returnInstance(StrokeVertex* instance);
    // In order, so the last one is the next handed out.
    static void returnInstances(std::span<StrokeVertex* const> instances);
    // A pooled vertex with this one's values.
    StrokeVertex* clone() const;

    // Free vertices in the pool, and all ever made (for tests and statistics).
    static size_t poolLength();
    static size_t numMade();
};

} // namespace scene::display::graphics
