#include "laboratory/view/equipment/ReachArea.h"

#include <algorithm>
#include <limits>

namespace laboratory::view::equipment {

using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Placing by sums of edges leaves rounding; a rectangle that overlaps by less
// is flush.
constexpr double kSlack = 1e-6;

} // namespace

void ReachArea::keepClearOf(const Rectangle& part) {
    if (!part.isEmpty()) mParts.push_back(part);
}

bool ReachArea::clear(double x, double y, double w, double h, size_t count) const {
    if (x < mOpen.x - kSlack || x + w > mOpen.right() + kSlack || y < mOpen.y - kSlack ||
        y + h > mOpen.bottom() + kSlack)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const Rectangle& p = mParts[i];
        if (x < p.right() - kSlack && x + w > p.x + kSlack && y < p.bottom() - kSlack && y + h > p.y + kSlack)
            return false;
    }
    return true;
}

// The free places form the open screen less the parts, each part grown by the
// rectangle's size; the one nearest to where the rectangle lies is the
// rectangle itself or on an edge of that region, and every corner and foot of
// such an edge takes its x from one of the candidates below and its y from
// one of theirs.
bool ReachArea::nearestClear(const Rectangle& r, size_t count, Point& move) const {
    const size_t candidates = 3 + 2 * count;
    const auto along = [&](size_t i, double at, double size, double openFrom, double openTo,
                           bool horizontal) {
        if (i == 0) return at;
        if (i == 1) return openFrom;
        if (i == 2) return openTo - size;
        const Rectangle& p = mParts[(i - 3) / 2];
        const bool before = (i - 3) % 2 == 0;
        return horizontal ? (before ? p.x - size : p.right()) : (before ? p.y - size : p.bottom());
    };
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < candidates; ++i) {
        const double x = along(i, r.x, r.width, mOpen.x, mOpen.right(), true);
        for (size_t j = 0; j < candidates; ++j) {
            const double y = along(j, r.y, r.height, mOpen.y, mOpen.bottom(), false);
            const double dx = x - r.x, dy = y - r.y;
            const double distance = dx * dx + dy * dy;
            if (distance >= best || !clear(x, y, r.width, r.height, count)) continue;
            best = distance;
            move = Point(dx, dy);
        }
    }
    return best < std::numeric_limits<double>::infinity();
}

Point ReachArea::shortestMove(const Rectangle& r) const {
    Point move;
    for (size_t count = mParts.size() + 1; count-- > 0;)
        if (nearestClear(r, count, move)) return move;
    // Larger than the open screen: its top left corner stays on it.
    const double x = std::max(mOpen.x, std::min(r.x, mOpen.right() - r.width));
    const double y = std::max(mOpen.y, std::min(r.y, mOpen.bottom() - r.height));
    return Point(x - r.x, y - r.y);
}

} // namespace laboratory::view::equipment
