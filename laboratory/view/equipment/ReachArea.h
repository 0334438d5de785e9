#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <vector>

namespace laboratory::view::equipment {

// Where a finger reaches on the bench: the open screen (below the header bar,
// inside the window's edges) less the parts of the screen drawn over the
// bench. Answers the shortest move that brings a rectangle (an apparatus, a
// wire's end) wholly into reach.
class ReachArea {
  public:
    explicit ReachArea(const platform::geom::Rectangle& open) : mOpen(open) {}

    // A part drawn over the bench. Parts given first are kept clear of
    // longest: where no place is clear of all, the last given is let go first.
    void keepClearOf(const platform::geom::Rectangle& part);

    // The move (dx, dy), shortest as the crow flies, that puts `r` on the open
    // screen clear of every part; (0, 0) when it lies so already. Where no
    // such place exists, the parts are let go from the last; `r` larger than
    // the open screen keeps its top left corner on it.
    platform::geom::Point shortestMove(const platform::geom::Rectangle& r) const;

    const platform::geom::Rectangle& open() const { return mOpen; }
    const std::vector<platform::geom::Rectangle>& parts() const { return mParts; }

  private:
    // The nearest place clear of the first `count` parts, if there is one.
    bool nearestClear(const platform::geom::Rectangle& r, size_t count, platform::geom::Point& move) const;
    bool clear(double x, double y, double w, double h, size_t count) const;

    platform::geom::Rectangle mOpen;
    std::vector<platform::geom::Rectangle> mParts;
};

} // namespace laboratory::view::equipment
