/*
 * Checks the half-open edge rule, the overlap arithmetic and the edge setters of Rectangle.
 * Expected results are compared as x, y, width and height, so a moved edge shows up as a changed
 * size.
 */
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

using platform::geom::Point;
using platform::geom::Rectangle;

TEST(Rectangle, RightAndBottomEdgesAreOutside) {
    Rectangle r(10, 20, 30, 40);
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {39.999, 59.999, true}, {40, 30, false},
        {20, 60, false}, {9.999, 30, false},     {20, 19.9, false},
    };
    // Both ways of asking must agree. The rectangle covers x from 10 up to but not including 40,
    // and y from 20 up to 60.
    for (auto& c : cases) {
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.containsPoint(Point(c.x, c.y)), c.inside);
    }
    // With zero width, x = 0 is the left edge and also the excluded right edge, so nothing is
    // inside.
    EXPECT_FALSE(Rectangle(0, 0, 0, 10).contains(0, 5));
}

TEST(Rectangle, IntersectionAndUnion) {
    Rectangle a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersection({5, 5, 10, 10}).equals({5, 5, 5, 5}));
    // Touching rectangles do not overlap.
    EXPECT_TRUE(a.intersection({10, 0, 5, 5}).equals({}));
    EXPECT_FALSE(a.intersects({10, 0, 5, 5}));
    EXPECT_TRUE(a.intersects({9, 9, 5, 5}));

    // The far edges are max(10, 25) and max(10, 15).
    EXPECT_TRUE(a.unionWith({20, 5, 5, 10}).equals({0, 0, 25, 15}));
    // An empty rectangle does not widen the union, wherever it is.
    EXPECT_TRUE(a.unionWith({100, 100, 0, 0}).equals(a));
    EXPECT_TRUE(Rectangle(-50, -50, 0, 3).unionWith(a).equals(a));
    // 2 + 8 reaches the shared edge at 10 and still fits; 2 + 9 passes it.
    EXPECT_TRUE(a.containsRect({2, 2, 8, 8}));
    EXPECT_FALSE(a.containsRect({2, 2, 9, 8}));
}

TEST(Rectangle, EdgeSettersKeepTheOppositeEdge) {
    Rectangle r(10, 10, 20, 20);
    // The right edge stays at 30, so the width grows from 20 to 25; setTop(15) then keeps the
    // bottom at 30 and cuts the height to 15.
    r.setLeft(5);
    r.setTop(15);
    EXPECT_TRUE(r.equals({5, 15, 25, 15}));
    r.setBottomRight({40, 40});
    EXPECT_TRUE(r.equals({5, 15, 35, 25}));
    // Each side moves outwards, so the width grows by 2 and the height by 4.
    r.inflate(1, 2);
    EXPECT_TRUE(r.equals({4, 13, 37, 29}));
    EXPECT_EQ(r.toString(), "(x=4, y=13, w=37, h=29)");
    r.setEmpty();
    EXPECT_TRUE(r.isEmpty());
}
