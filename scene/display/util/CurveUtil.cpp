/*
 * Flattens quadratic and cubic Bezier curves by recursive halving. Each appending call packs its
 * control points into a Curve, whose flatten walks the two halves in order; subdivide evaluates
 * points through at and appends the piece ends. The overloads that return a vector pass a fresh
 * one to the appending overloads.
 */
#include "scene/display/util/CurveUtil.h"

namespace scene::display::util {

namespace {

// The curve being flattened: its control points (x at even, y at odd
// positions), how many there are, and the tolerance.
struct Curve {
    double terms[8];
    int numPoints;
    double error;

    double at(double t, int axis) const {
        const double r = 1 - t;
        if (numPoints == 3)
            return r * r * terms[axis] + r * 2 * t * terms[axis + 2] + t * t * terms[axis + 4];
        return r * r * r * terms[axis] + r * 3 * r * t * terms[axis + 2] + r * 3 * t * t * terms[axis + 4] +
               t * t * t * terms[axis + 6];
    }

    void subdivide(double t0, double t1, int depth, std::vector<double>& output) const {
        const double tm = (t0 + t1) * 0.5;
        const double x0 = at(t0, 0), y0 = at(t0, 1), x1 = at(t1, 0), y1 = at(t1, 1);
        const double dx = at(tm, 0) - (x0 + x1) * 0.5;
        const double dy = at(tm, 1) - (y0 + y1) * 0.5;
        // Squared lengths are compared, so the sign of the tolerance drops out. For the quadratic
        // (0,0), (50,100), (100,0) at tolerance 0.75, the first half has its middle at (25,37.5)
        // and its chord's middle at (25,25): 156.25 > 0.5625, so it splits.
        if (dx * dx + dy * dy > error * error && depth < CurveUtil::MAX_DEPTH) {
            subdivide(t0, tm, depth + 1, output);
            subdivide(tm, t1, depth + 1, output);
        } else {
            // Only the end is written; the start is the previous piece's end or the curve's own
            // start.
            output.push_back(x1);
            output.push_back(y1);
        }
    }

    // An S-shaped cubic such as (0,0), (0,100), (100,-100), (100,0) meets its chord's middle at t
    // = 0.5, so a test of the whole curve would flatten it to one line.
    void flatten(std::vector<double>& output) const {
        subdivide(0, 0.5, 0, output);
        subdivide(0.5, 1, 0, output);
    }
};

} // namespace

void CurveUtil::quadraticCurve(double a1x, double a1y, double cx, double cy, double a2x, double a2y,
                               double error, std::vector<double>& output) {
    // The trailing zeros only fill the array; with 3 points, at never reads them.
    const Curve curve{{a1x, a1y, cx, cy, a2x, a2y, 0, 0}, 3, error};
    curve.flatten(output);
}

void CurveUtil::cubicCurve(double a1x, double a1y, double c1x, double c1y, double c2x, double c2y, double a2x,
                           double a2y, double error, std::vector<double>& output) {
    const Curve curve{{a1x, a1y, c1x, c1y, c2x, c2y, a2x, a2y}, 4, error};
    curve.flatten(output);
}

std::vector<double> CurveUtil::quadraticCurve(double a1x, double a1y, double cx, double cy, double a2x,
                                              double a2y, double error) {
    std::vector<double> output;
    quadraticCurve(a1x, a1y, cx, cy, a2x, a2y, error, output);
    return output;
}

std::vector<double> CurveUtil::cubicCurve(double a1x, double a1y, double c1x, double c1y, double c2x,
                                          double c2y, double a2x, double a2y, double error) {
    std::vector<double> output;
    cubicCurve(a1x, a1y, c1x, c1y, c2x, c2y, a2x, a2y, error, output);
    return output;
}

} // namespace scene::display::util
