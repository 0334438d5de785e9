#pragma once

#include <vector>

namespace scene::display::util {

// Flattens Bezier curves into straight pieces: a piece is halved while the
// curve's middle lies farther than the tolerance from the chord's middle
// (strictly), starting from the two halves of the curve, and never more than
// MAX_DEPTH times, so a tolerance of 0 or huge coordinates still end. A
// tolerance that is not a number gives the two halves; a negative one counts
// as its absolute value.
//
// The result is the end points of the pieces in order, x and y in turn,
// without the curve's start point.
class CurveUtil {
  public:
    static constexpr double BEZIER_ERROR = 0.75;
    // Halvings below each half of the curve: at most 2 * 2^MAX_DEPTH pieces.
    static constexpr int MAX_DEPTH = 10;

    CurveUtil() = delete;

    static std::vector<double> quadraticCurve(double a1x, double a1y, double cx, double cy, double a2x,
                                              double a2y, double error = BEZIER_ERROR);
    static std::vector<double> cubicCurve(double a1x, double a1y, double c1x, double c1y, double c2x,
                                          double c2y, double a2x, double a2y, double error = BEZIER_ERROR);
    // The same, appended to `output` (which a caller can reuse).
    static void quadraticCurve(double a1x, double a1y, double cx, double cy, double a2x, double a2y,
                               double error, std::vector<double>& output);
    static void cubicCurve(double a1x, double a1y, double c1x, double c1y, double c2x, double c2y, double a2x,
                           double a2y, double error, std::vector<double>& output);
};

} // namespace scene::display::util
