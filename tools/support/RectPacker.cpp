/*
 * Places items one at a time: each goes into the free rectangle it fits most tightly, and that
 * area is then cut out of the whole free list. Free rectangles may overlap one another but not a
 * placed item, so a fit in any one of them is a fit in the bin. Because the caller's order decides
 * what space is left for later items, sorting beforehand changes the result. An item that fits
 * nowhere gives up the whole run, with no partial list.
 */
#include "tools/support/RectPacker.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace tools::support {

namespace {

struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    // The comparisons are strict, so rectangles that share only an edge do not overlap: x 0 with
    // width 10 stays clear of x 10.
    bool intersects(const Rect& o) const {
        return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h;
    }
};

// Cuts the placed rectangle out of every free rectangle it overlaps; what stays
// of each is up to four maximal strips around it.
void carve(std::vector<Rect>& free, const Rect& used) {
    std::vector<Rect> next;
    next.reserve(free.size() + 4);
    for (const Rect& f : free) {
        if (!f.intersects(used)) {
            next.push_back(f);
            continue;
        }
        // The strips overlap on purpose. A 30 x 20 item at the corner of a free 100 x 100 leaves a
        // right strip of 70 x 100 and a bottom strip of 100 x 80, which share a 70 x 80 corner.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop rectangles inside others; of two equal ones the first stays.
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool redundant = false;
        for (size_t j = 0; j < next.size() && !redundant; ++j) {
            if (i == j || !next[j].contains(next[i])) continue;
            // Equal rectangles contain each other, so the index breaks the tie; without it both
            // would go and their space would be lost.
            redundant = !next[i].contains(next[j]) || j < i;
        }
        if (!redundant) free.push_back(next[i]);
    }
}

} // namespace

std::optional<std::vector<RectPacker::Placement>>
RectPacker::pack(const std::vector<Size>& items, int binWidth, int binHeight, bool allowRotation) {
    std::vector<Rect> free{{0, 0, binWidth, binHeight}};
    std::vector<Placement> placements;
    placements.reserve(items.size());
    for (const Size& item : items) {
        using Score = std::tuple<int, int, int, int>; // short side left, long side left, y, x
        Score best{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        std::optional<Rect> bestRect;
        bool bestRotated = false;
        for (const Rect& f : free)
            for (int turn = 0; turn < (allowRotation && item.width != item.height ? 2 : 1); ++turn) {
                const int w = turn ? item.height : item.width;
                const int h = turn ? item.width : item.height;
                if (w > f.w || h > f.h) continue;
                const int dw = f.w - w, dh = f.h - h;
                // Tuples compare from the left, lower first. In a free 100 x 50 a 40 x 45 item
                // scores (5, 60) upright and (10, 55) turned, so upright wins.
                const Score score{std::min(dw, dh), std::max(dw, dh), f.y, f.x};
                // On a full tie the earlier candidate stays, and upright is tried before turned.
                if (score < best) {
                    best = score;
                    bestRect = Rect{f.x, f.y, w, h};
                    bestRotated = turn == 1;
                }
            }
        if (!bestRect) return std::nullopt;
        placements.push_back({bestRect->x, bestRect->y, bestRotated});
        carve(free, *bestRect);
    }
    return placements;
}

} // namespace tools::support
