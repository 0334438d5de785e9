#include "laboratory/view/equipment/ReachArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace laboratory::view::equipment {

using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Placing by sums of edges leaves rounding; a rectangle that overlaps by less
// is flush.
constexpr double kSlack = 1e-6;

// How far the part of `k` and its fixed rectangle overlap along one axis,
// with the placed rectangle's corner at `at`.
double overlapAlong(double at, double offset, double size, double fixedFrom, double fixedSize) {
    const double from = at + offset;
    return std::min(from + size, fixedFrom + fixedSize) - std::max(from, fixedFrom);
}

// Each coordinate once, nearest to `from` first: the search can stop at the
// first one farther than the best place found.
void byDistance(std::vector<double>& along, double from) {
    std::sort(along.begin(), along.end(),
              [from](double a, double b) { return std::abs(a - from) < std::abs(b - from); });
    along.erase(std::unique(along.begin(), along.end()), along.end());
}

// The keeps whose forbidden corners may hold a point, by cells of the
// candidates' span: a crowded bench has hundreds of marks and a search tries
// hundreds of thousands of corners, and each corner meets only a few of them.
// Only a filter: every keep it names is still tested exactly.
template <class Keep> class KeepGrid {
  public:
    KeepGrid(const std::vector<Keep>& keeps, const std::vector<double>& xs, const std::vector<double>& ys)
        : mKeeps(keeps) {
        const auto [xMin, xMax] = std::minmax_element(xs.begin(), xs.end());
        const auto [yMin, yMax] = std::minmax_element(ys.begin(), ys.end());
        mX0 = *xMin;
        mY0 = *yMin;
        mCellW = std::max((*xMax - mX0) / kCells, kSlack);
        mCellH = std::max((*yMax - mY0) / kCells, kSlack);
        mCells.resize(kCells * kCells);
        for (uint32_t i = 0; i < keeps.size(); ++i) {
            const Keep& k = keeps[i];
            // Where the placed corner brings the keep's part onto its fixed rectangle.
            const double x0 = k.fixed.x - k.offset.x - k.size.x, x1 = k.fixed.right() - k.offset.x;
            const double y0 = k.fixed.y - k.offset.y - k.size.y, y1 = k.fixed.bottom() - k.offset.y;
            if (x1 < *xMin || x0 > *xMax || y1 < *yMin || y0 > *yMax) continue;
            for (int cy = cell(y0, mY0, mCellH); cy <= cell(y1, mY0, mCellH); ++cy)
                for (int cx = cell(x0, mX0, mCellW); cx <= cell(x1, mX0, mCellW); ++cx)
                    mCells[cy * kCells + cx].push_back(i);
        }
    }
    // Calls `f` with each keep that may forbid the corner (x, y); stops at the
    // first that returns true and answers whether one did.
    template <class F> bool any(double x, double y, F&& f) const {
        for (const uint32_t i : mCells[cell(y, mY0, mCellH) * kCells + cell(x, mX0, mCellW)])
            if (f(mKeeps[i])) return true;
        return false;
    }

  private:
    static constexpr int kCells = 64;
    static int cell(double at, double from, double size) {
        const double c = std::floor((at - from) / size);
        return c < 0 ? 0 : c >= kCells ? kCells - 1 : static_cast<int>(c);
    }

    const std::vector<Keep>& mKeeps;
    double mX0 = 0, mY0 = 0, mCellW = 1, mCellH = 1;
    std::vector<std::vector<uint32_t>> mCells;
};

// Whether the corners that bring `k`'s part onto its fixed rectangle come
// within `reach` (along each axis) of the corner (x, y).
template <class Keep> bool within(const Keep& k, double x, double y, double reach) {
    const double x0 = k.fixed.x - k.offset.x - k.size.x, x1 = k.fixed.right() - k.offset.x;
    const double y0 = k.fixed.y - k.offset.y - k.size.y, y1 = k.fixed.bottom() - k.offset.y;
    return x1 >= x - reach && x0 <= x + reach && y1 >= y - reach && y0 <= y + reach;
}

} // namespace

void ReachArea::keepClearOf(const Rectangle& part) {
    if (!part.isEmpty()) mParts.push_back(part);
}

void ReachArea::keepUncovered(const Rectangle& mark) {
    if (!mark.isEmpty()) mMarks.push_back(mark);
}

void ReachArea::keepMarksFrom(const Rectangle& body) {
    if (!body.isEmpty()) mBodies.push_back(body);
}

bool ReachArea::onOpen(double x, double y, double w, double h) const {
    return x >= mOpen.x - kSlack && x + w <= mOpen.right() + kSlack && y >= mOpen.y - kSlack &&
           y + h <= mOpen.bottom() + kSlack;
}

std::vector<ReachArea::Keep> ReachArea::partsKept(const Rectangle& r, size_t count) const {
    std::vector<Keep> keeps;
    for (size_t i = 0; i < count; ++i)
        keeps.push_back({Point(0, 0), Point(r.width, r.height), mParts[i]});
    return keeps;
}

// The free places form the open screen less, for each kept part, the corners
// that would bring it onto its fixed rectangle; the one nearest to where the
// rectangle lies is the rectangle itself or on an edge of that region, and
// every corner and foot of such an edge takes its x from one of the
// candidates below and its y from one of theirs.
//
// The nearest such corner lies on the edges of the keeps it touches, so a
// search that takes its candidates only from the keeps within `reach` of the
// rectangle finds it when it lies that near; farther ones are searched for in
// a reach twice as long, up to `farthest`.
bool ReachArea::nearestClear(const Rectangle& r, const std::vector<Keep>& keeps, Point& move,
                             double farthest) const {
    const double whole = mOpen.width + mOpen.height + r.width + r.height;
    for (double reach = std::min(kFirstReach, farthest);; reach = std::min(reach * 2, farthest)) {
        const bool all = reach >= whole;
        if (nearestClearWithin(r, keeps, move, all ? std::numeric_limits<double>::infinity() : reach))
            return true;
        if (all || reach >= farthest) return false;
    }
}

bool ReachArea::nearestClearWithin(const Rectangle& r, const std::vector<Keep>& keeps, Point& move,
                                   double reach) const {
    std::vector<double> xs{r.x, mOpen.x, mOpen.right() - r.width};
    std::vector<double> ys{r.y, mOpen.y, mOpen.bottom() - r.height};
    for (const Keep& k : keeps) {
        if (!within(k, r.x, r.y, reach)) continue;
        xs.push_back(k.fixed.x - k.offset.x - k.size.x);
        xs.push_back(k.fixed.right() - k.offset.x);
        ys.push_back(k.fixed.y - k.offset.y - k.size.y);
        ys.push_back(k.fixed.bottom() - k.offset.y);
    }
    byDistance(xs, r.x);
    byDistance(ys, r.y);
    const KeepGrid<Keep> grid(keeps, xs, ys);
    // Only a corner that near is sure to be the nearest.
    double best = reach * reach;
    bool found = false;
    for (const double x : xs) {
        const double dx = x - r.x;
        if (dx * dx >= best) break;
        for (const double y : ys) {
            const double dy = y - r.y;
            const double distance = dx * dx + dy * dy;
            if (distance >= best) break;
            if (!onOpen(x, y, r.width, r.height)) continue;
            const bool clear = !grid.any(x, y, [&](const Keep& k) {
                return overlapAlong(x, k.offset.x, k.size.x, k.fixed.x, k.fixed.width) > kSlack &&
                       overlapAlong(y, k.offset.y, k.size.y, k.fixed.y, k.fixed.height) > kSlack;
            });
            if (!clear) continue;
            best = distance;
            move = Point(dx, dy);
            found = true;
        }
    }
    return found;
}

// The covered area is, between the coordinates below, a product of two
// straight pieces, so it is least at one of their crossings.
//
// Only the crossings that the keeps within `kLeastCoveredReach` of the rectangle make
// are tried: on a bench with no room anywhere, the place that covers least
// near where the apparatus was put.
Point ReachArea::leastCovered(const Rectangle& r, const Point& near, const std::vector<Keep>& hard,
                              const std::vector<Keep>& soft) const {
    std::vector<double> xs{r.x, mOpen.x, mOpen.right() - r.width};
    std::vector<double> ys{r.y, mOpen.y, mOpen.bottom() - r.height};
    const auto breaks = [](std::vector<double>& along, double offset, double size, double from, double to,
                           bool inner) {
        along.push_back(from - offset - size);
        along.push_back(to - offset);
        if (!inner) return;
        along.push_back(from - offset);
        along.push_back(to - offset - size);
    };
    for (const Keep& k : hard) {
        breaks(xs, k.offset.x, k.size.x, k.fixed.x, k.fixed.right(), false);
        breaks(ys, k.offset.y, k.size.y, k.fixed.y, k.fixed.bottom(), false);
    }
    const size_t firstX = xs.size(), firstY = ys.size();
    for (const Keep& k : soft) {
        if (!within(k, near.x, near.y, kLeastCoveredReach)) continue;
        breaks(xs, k.offset.x, k.size.x, k.fixed.x, k.fixed.right(), true);
        breaks(ys, k.offset.y, k.size.y, k.fixed.y, k.fixed.bottom(), true);
    }
    // A large mark within reach still breaks the cover far away; those
    // crossings lie outside the search.
    const auto outside = [](std::vector<double>& along, size_t from, double at) {
        along.erase(std::remove_if(along.begin() + from, along.end(),
                                   [at](double v) { return std::abs(v - at) > kLeastCoveredReach; }),
                    along.end());
    };
    outside(xs, firstX, near.x);
    outside(ys, firstY, near.y);
    xs.push_back(near.x);
    ys.push_back(near.y);
    byDistance(xs, r.x);
    byDistance(ys, r.y);
    const KeepGrid<Keep> hardGrid(hard, xs, ys), softGrid(soft, xs, ys);
    double leastCover = std::numeric_limits<double>::infinity();
    double nearest = std::numeric_limits<double>::infinity();
    Point move;
    for (const double x : xs)
        for (const double y : ys) {
            if (!onOpen(x, y, r.width, r.height)) continue;
            const bool blocked = hardGrid.any(x, y, [&](const Keep& k) {
                return overlapAlong(x, k.offset.x, k.size.x, k.fixed.x, k.fixed.width) > kSlack &&
                       overlapAlong(y, k.offset.y, k.size.y, k.fixed.y, k.fixed.height) > kSlack;
            });
            if (blocked) continue;
            double cover = 0;
            softGrid.any(x, y, [&](const Keep& k) {
                const double w = overlapAlong(x, k.offset.x, k.size.x, k.fixed.x, k.fixed.width);
                const double h = overlapAlong(y, k.offset.y, k.size.y, k.fixed.y, k.fixed.height);
                if (w > kSlack && h > kSlack) cover += w * h;
                return false;
            });
            const double dx = x - r.x, dy = y - r.y;
            const double distance = dx * dx + dy * dy;
            if (cover < leastCover - kSlack || (cover <= leastCover + kSlack && distance < nearest)) {
                leastCover = std::min(cover, leastCover);
                nearest = distance;
                move = Point(dx, dy);
            }
        }
    return move;
}

Point ReachArea::shortestMove(const Rectangle& r, std::span<const Rectangle> ownMarks, bool covers) const {
    Point move;
    size_t count = mParts.size() + 1;
    bool reached = false;
    while (!reached && count-- > 0)
        reached = nearestClear(r, partsKept(r, count), move, std::numeric_limits<double>::infinity());
    if (!reached) {
        // Larger than the open screen: its top left corner stays on it.
        const double x = std::max(mOpen.x, std::min(r.x, mOpen.right() - r.width));
        const double y = std::max(mOpen.y, std::min(r.y, mOpen.bottom() - r.height));
        return Point(x - r.x, y - r.y);
    }
    std::vector<Keep> soft;
    if (covers)
        for (const Rectangle& mark : mMarks)
            soft.push_back({Point(0, 0), Point(r.width, r.height), mark});
    for (const Rectangle& own : ownMarks)
        if (!own.isEmpty())
            for (const Rectangle& body : mBodies)
                soft.push_back({Point(own.x - r.x, own.y - r.y), Point(own.width, own.height), body});
    if (soft.empty()) return move;
    const std::vector<Keep> hard = partsKept(r, count);
    std::vector<Keep> all = hard;
    all.insert(all.end(), soft.begin(), soft.end());
    if (nearestClear(r, all, move, kFarthest)) return move;
    // Near where reach alone would put it: what was put far out of reach
    // (under the toolbox, say) is searched for beside the toolbox.
    return leastCovered(r, Point(r.x + move.x, r.y + move.y), hard, soft);
}

} // namespace laboratory::view::equipment
