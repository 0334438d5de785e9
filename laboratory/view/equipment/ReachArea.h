#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <span>
#include <vector>

namespace laboratory::view::equipment {

// Where a finger reaches on the bench: the open screen (below the header bar,
// inside the window's edges) less the parts of the screen drawn over the
// bench. Answers the shortest move that brings a rectangle (an apparatus, a
// wire's end) wholly into reach and, where the bench has room, off the marks
// of the other apparatus (posts, the wire ends on them, read-outs) with none
// of its own marks under another apparatus.
class ReachArea {
  public:
    explicit ReachArea(const platform::geom::Rectangle& open) : mOpen(open) {}

    // A part drawn over the bench. Parts given first are kept clear of
    // longest: where no place is clear of all, the last given is let go first.
    void keepClearOf(const platform::geom::Rectangle& part);
    // A mark of another apparatus: what is placed lies over none where the
    // bench has room.
    void keepUncovered(const platform::geom::Rectangle& mark);
    // The drawn area of another apparatus: the marks of what is placed lie
    // under none where the bench has room.
    void keepMarksFrom(const platform::geom::Rectangle& body);

    // The move (dx, dy), shortest as the crow flies, that puts `r` on the open
    // screen clear of every part; (0, 0) when it lies so already. Where no
    // such place exists, the parts are let go from the last; `r` larger than
    // the open screen keeps its top left corner on it.
    //
    // Among the places so in reach, the nearest where `r` (unless it
    // `covers` nothing, as a wire's ends) lies over no mark and none of
    // `ownMarks` (moving with `r`) lies under a body; where there is none,
    // the one where the least of them is covered, the nearest of those.
    platform::geom::Point shortestMove(const platform::geom::Rectangle& r,
                                       std::span<const platform::geom::Rectangle> ownMarks = {},
                                       bool covers = true) const;

    const platform::geom::Rectangle& open() const { return mOpen; }
    const std::vector<platform::geom::Rectangle>& parts() const { return mParts; }

  private:
    // A part of what is placed, `offset` from its top left corner and `size`
    // large, kept off `fixed`.
    struct Keep {
        platform::geom::Point offset;
        platform::geom::Point size;
        platform::geom::Rectangle fixed;
    };
    // How far a search for a clear place first looks, and how far at most
    // for one off the marks (a crowded bench is searched near where the
    // apparatus was put: searched whole, it takes far longer than a frame).
    static constexpr double kFirstReach = 256;
    static constexpr double kFarthest = 1024;
    // How far from where it was put a crowded bench is searched for the place
    // that covers least: each keep within it multiplies the places to try.
    static constexpr double kLeastCoveredReach = 256;
    // The nearest place for `r` on the open screen, within `farthest` of it,
    // where none of `keeps` meets its fixed rectangle, if there is one.
    bool nearestClear(const platform::geom::Rectangle& r, const std::vector<Keep>& keeps,
                      platform::geom::Point& move, double farthest) const;
    // The same, for a place within `reach` along each axis.
    bool nearestClearWithin(const platform::geom::Rectangle& r, const std::vector<Keep>& keeps,
                            platform::geom::Point& move, double reach) const;
    // The place on the open screen clear of `hard` where the least of `soft`
    // is covered; the nearest of those.
    // Searched for within `kLeastCoveredReach` of the corner `near`.
    platform::geom::Point leastCovered(const platform::geom::Rectangle& r, const platform::geom::Point& near,
                                       const std::vector<Keep>& hard, const std::vector<Keep>& soft) const;
    bool onOpen(double x, double y, double w, double h) const;
    std::vector<Keep> partsKept(const platform::geom::Rectangle& r, size_t count) const;

    platform::geom::Rectangle mOpen;
    std::vector<platform::geom::Rectangle> mParts;
    std::vector<platform::geom::Rectangle> mMarks;
    std::vector<platform::geom::Rectangle> mBodies;
};

} // namespace laboratory::view::equipment
