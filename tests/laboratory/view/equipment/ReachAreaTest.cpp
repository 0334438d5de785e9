// The shortest move into a finger's reach: onto the open screen and clear of
// the parts drawn over the bench, letting go of the last parts first where
// nothing is clear of them all; among those places, off the marks of the
// other apparatus with none of its own under them, else the least covered.
#include "laboratory/view/equipment/ReachArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using laboratory::view::equipment::ReachArea;
using platform::geom::Point;
using platform::geom::Rectangle;

TEST(ReachArea, MovesTheShortestWayOntoTheOpenScreenClearOfEveryPart) {
    // A screen of 1000 by 600 below a bar 100 high, a box along its right
    // edge and a bar along its bottom middle.
    ReachArea area(Rectangle(0, 100, 1000, 500));
    area.keepClearOf(Rectangle(800, 100, 200, 500)); // the box
    area.keepClearOf(Rectangle(300, 520, 300, 80));  // the bar
    area.keepClearOf(Rectangle());                   // nothing: no part
    struct Case {
        const char* name;
        Rectangle r;
        double dx, dy;
    };
    const Case cases[] = {
        {"clear already", {100, 200, 100, 50}, 0, 0},
        {"flush with the box", {700, 200, 100, 50}, 0, 0},
        {"half under the box", {750, 200, 100, 50}, -50, 0},
        {"off the left edge", {-30, 200, 100, 50}, 30, 0},
        {"under the top bar and off the left edge", {-30, 80, 100, 50}, 30, 20},
        {"below the bottom edge", {100, 580, 100, 50}, 0, -30},
        {"on the bar, nearer its top", {400, 500, 100, 50}, 0, -30},
        {"on the bar, nearer its left end", {210, 540, 100, 50}, -10, 0},
        {"under the box and on the bar's row", {780, 560, 100, 50}, -80, -10},
        {"in the bottom corner under the box", {900, 570, 100, 50}, -200, -20},
        // Straight up is far; beside the bar's end, flush with it, is near.
        {"over the bar's right end and the bottom edge", {560, 560, 100, 50}, 40, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto move = area.shortestMove(c.r);
        EXPECT_NEAR(move.x, c.dx, 1e-9);
        EXPECT_NEAR(move.y, c.dy, 1e-9);
    }
}

TEST(ReachArea, LetsGoOfTheLastPartsFirstWhereNothingIsClearOfAll) {
    ReachArea area(Rectangle(0, 0, 1000, 400));
    area.keepClearOf(Rectangle(0, 300, 1000, 100)); // first: kept clear of longest
    area.keepClearOf(Rectangle(0, 0, 500, 300));
    area.keepClearOf(Rectangle(500, 0, 500, 300));
    // Only the first part can be kept clear of: the nearer side of the last.
    auto move = area.shortestMove(Rectangle(800, 350, 100, 100));
    EXPECT_NEAR(move.x, 0, 1e-9);
    EXPECT_NEAR(move.y, -150, 1e-9);
    // Larger than the open screen: its top left corner on the screen's.
    move = area.shortestMove(Rectangle(-50, 30, 1200, 500));
    EXPECT_NEAR(move.x, 50, 1e-9);
    EXPECT_NEAR(move.y, -30, 1e-9);
}

TEST(ReachArea, KeepsOffTheMarksOfOthersAndItsOwnFromUnderTheirBodiesWhereThereIsRoom) {
    // A screen of 1000 by 600 with a box along its right edge; another
    // apparatus's body at (300, 200) 200 by 100, a post on its left end.
    ReachArea area(Rectangle(0, 0, 1000, 600));
    area.keepClearOf(Rectangle(800, 0, 200, 600));
    area.keepUncovered(Rectangle(300, 240, 20, 20)); // the post
    area.keepMarksFrom(Rectangle(300, 200, 200, 100));
    struct Case {
        const char* name;
        Rectangle r;
        std::vector<Rectangle> own;
        bool covers;
        double dx, dy;
    };
    const Case cases[] = {
        {"clear of both", {100, 400, 100, 50}, {}, true, 0, 0},
        // Over the body but not the post: bodies may overlap.
        {"over the body, off the post", {400, 220, 60, 40}, {}, true, 0, 0},
        {"on the post, nearer its left", {285, 232, 40, 40}, {}, true, -25, 0},
        {"its own mark under the body", {420, 150, 60, 60}, {{440, 190, 20, 20}}, true, 0, -10},
        {"its own mark clear, the body over its own", {420, 150, 60, 60}, {{440, 150, 20, 20}}, true, 0, 0},
        // A wire's ends cover nothing: only its own marks count.
        {"covering nothing, on the post", {285, 232, 40, 40}, {}, false, 0, 0},
        {"half under the box, with a mark of its own",
         {780, 260, 40, 40},
         {{780, 260, 20, 20}},
         true,
         -20,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point move = area.shortestMove(c.r, c.own, c.covers);
        EXPECT_NEAR(move.x, c.dx, 1e-9);
        EXPECT_NEAR(move.y, c.dy, 1e-9);
    }
}

TEST(ReachArea, WhereNoPlaceIsClearTakesTheLeastCoveredAndStaysInReach) {
    // A bench 300 by 100 with three posts 20 wide in a row, so near one
    // another that what is placed, 100 by 100, always covers part of one;
    // least (10 of a post's width) where it lies between two.
    const double posts[] = {40, 150, 260};
    ReachArea area(Rectangle(0, 0, 300, 100));
    for (const double x : posts)
        area.keepUncovered(Rectangle(x, 40, 20, 20));
    struct Case {
        const char* name;
        Rectangle r;
        double dx;
    };
    const Case cases[] = {
        {"over the middle post", {90, 0, 100, 100}, -30},
        {"half off the left edge", {-30, 0, 100, 100}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point move = area.shortestMove(c.r);
        const Rectangle at(c.r.x + move.x, c.r.y + move.y, c.r.width, c.r.height);
        EXPECT_TRUE(area.open().containsRect(at));
        double covered = 0;
        for (const double x : posts) {
            const Rectangle over = at.intersection(Rectangle(x, 40, 20, 20));
            if (!over.isEmpty()) covered += over.width * over.height;
        }
        EXPECT_NEAR(covered, 200, 1e-9) << "at " << at.toString();
        EXPECT_NEAR(move.x, c.dx, 1e-9);
        EXPECT_NEAR(move.y, 0, 1e-9);
    }
}

} // namespace
