/*
 * Pins down how the tiled rows layout places items and answers queries about items that need not
 * exist yet. One group of tests runs real passes over item lists with the virtual layout switched
 * off and reads the moved items and the returned result. The other keeps the virtual layout on and
 * gives it a 40 x 40 typical item, from which visible indices, view port size and scroll positions
 * are worked out. Expected numbers follow from tile size, gaps, paddings and the bounds passed in.
 */
#include "ui/layout/TiledRowsLayout.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/layout/LayoutTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace layout_test;
using ui::layout::LayoutItems;
using ui::layout::TiledRowsLayout;
using ui::layout::ViewPortBounds;

// Default member initializers run before the constructor body, so the layout already exists when
// the constructor switches virtualization off. The tests then get positions from the real items
// instead of a typical one.
class TiledRowsLayoutTest : public ::testing::Test {
  protected:
    TiledRowsLayoutTest() { layout->setUseVirtualLayout(false); }
    LayoutItems same(int count, double w, double h) {
        LayoutItems items;
        for (int i = 0; i < count; ++i)
            items.push_back(quad(w, h));
        return items;
    }
    std::shared_ptr<TiledRowsLayout> layout = std::make_shared<TiledRowsLayout>();
};

TEST_F(TiledRowsLayoutTest, EmptyListReportsZeroWhateverThePadding) {
    layout->setPadding(10);
    ViewPortBounds bounds;
    bounds.minWidth = 50;
    LayoutItems none;
    // Neither the padding of 10 nor the minimum width of 50 shows in the result: with no items
    // both sizes are 0.
    auto result = layout->layout(none, &bounds);
    EXPECT_EQ(result->contentWidth, 0);
    EXPECT_EQ(result->viewPortHeight, 0);
}

TEST_F(TiledRowsLayoutTest, OneItemWithPaddingAndSquareTiles) {
    layout->setPadding(10);
    layout->setUseSquareTiles(false);
    auto items = quads({{50, 30}});
    auto result = layout->layout(items);
    EXPECT_EQ(items[0]->x(), 10);
    EXPECT_EQ(items[0]->y(), 10);
    // The tile takes the item's size, so the width is 10 + 50 + 10 and the height 10 + 30 + 10.
    EXPECT_EQ(result->contentWidth, 70);
    EXPECT_EQ(result->contentHeight, 50);
    EXPECT_EQ(result->viewPortWidth, 70);
    layout->setUseSquareTiles(true);
    result = layout->layout(items);
    // The square side is the larger one, 50. The item is 30 high, so it sits (50 - 30) / 2 = 10
    // below the tile's top, plus the padding of 10.
    EXPECT_EQ(items[0]->y(), 20); // centred in a 50 x 50 tile
    EXPECT_EQ(result->contentHeight, 70);
}

TEST_F(TiledRowsLayoutTest, ColumnsFollowTheWidthAndRequestedCount) {
    auto bounds = explicitBounds(230, NaN);
    layout->setGap(10);
    layout->setHorizontalAlign("left");
    auto items = same(7, 40, 40);
    auto result = layout->layout(items, &bounds);
    // (230 + 10) / 50 = 4 columns
    EXPECT_EQ(xs(items), (std::vector<double>{0, 50, 100, 150, 0, 50, 100}));
    EXPECT_EQ(ys(items), (std::vector<double>{0, 0, 0, 0, 50, 50, 50}));
    // Seven items in rows of four need two rows: 40 + 10 + 40 = 90, with no gap after the last
    // row.
    EXPECT_EQ(result->contentHeight, 90);
    layout->setRequestedColumnCount(3);
    layout->layout(items, &bounds);
    // The width has room for four columns, but the requested three wins, so index 3 opens the
    // second row.
    EXPECT_EQ(items[3]->y(), 50);
    // Without a width the requested count sets it, paddings subtracted.
    layout->setPadding(5);
    result = layout->layout(items);
    EXPECT_EQ(result->viewPortWidth, 3 * 50 - 10 - 10);
}

// Both alignments add up. In the centred case the grid starts at x = (210 - 200) / 2 = 5 and y =
// (200 - 40) / 2 = 80. Item 0 fills its tile's width and is 20 high, which gives (5, 90). Item 1
// is 20 wide in the tile starting at 45, which gives (55, 80). The grid's width counts all five
// columns although only two are filled.
TEST_F(TiledRowsLayoutTest, GridAndTileAlignment) {
    // Five 40-wide columns fit in 210: the grid is 200 x 40.
    auto bounds = explicitBounds(210, 200);
    auto items = quads({{40, 20}, {20, 40}});
    struct Case {
        const char *grid, *gridV, *tileH, *tileV;
        std::vector<double> x, y;
    };
    for (const Case& c : {Case{"left", "top", "left", "top", {0, 40}, {0, 0}},
                          Case{"center", "middle", "center", "middle", {5, 55}, {90, 80}},
                          Case{"right", "bottom", "right", "bottom", {10, 70}, {180, 160}},
                          Case{"left", "top", "justify", "justify", {0, 40}, {0, 0}}}) {
        layout->setHorizontalAlign(c.grid);
        layout->setVerticalAlign(c.gridV);
        layout->setTileHorizontalAlign(c.tileH);
        layout->setTileVerticalAlign(c.tileV);
        // New quads for each case keep sizes written by one alignment from leaking into the next.
        // The list outlives the loop, so the check after it sees the justified items.
        items = quads({{40, 20}, {20, 40}});
        layout->layout(items, &bounds);
        EXPECT_EQ(xs(items), c.x) << c.tileH;
        EXPECT_EQ(ys(items), c.y) << c.tileV;
    }
    EXPECT_EQ(items[0]->height(), 40); // justified
}

TEST_F(TiledRowsLayoutTest, NullAndExcludedEntries) {
    layout->setHorizontalAlign("left");
    auto excluded = std::make_shared<ui_test::TestControl>("excluded");
    excluded->setSize(500, 500);
    excluded->setIncludeInLayout(false);
    // An arbitrary position that a layout pass would not produce here, so any move of the excluded
    // control shows.
    excluded->setX(3);
    LayoutItems items{quad(20, 20), nullptr, excluded, quad(20, 20)};
    auto result = layout->layout(items);
    // The null entry takes a tile; the excluded one neither a tile nor the tile size.
    EXPECT_EQ(items[3]->x(), 40);
    EXPECT_EQ(excluded->x(), 3);
    EXPECT_EQ(result->contentHeight, 20);
    // All excluded: tiles of 0, nothing moves.
    LayoutItems onlyExcluded{excluded};
    layout->layout(onlyExcluded);
    EXPECT_EQ(excluded->x(), 3);
}

TEST_F(TiledRowsLayoutTest, ZeroSizedItemsMakeOneColumnPerItemOnOneSpot) {
    // Quads cannot be empty; controls can.
    LayoutItems items;
    for (int i = 0; i < 3; ++i) {
        auto empty = std::make_shared<ui_test::TestControl>("empty");
        empty->setSize(0, 0);
        items.push_back(empty);
    }
    // With tiles 0 wide the width cannot be divided into columns, so the count comes from the
    // items. The whole grid is then 0 wide and is centred at 100 / 2 = 50.
    auto bounds = explicitBounds(100, NaN);
    layout->layout(items, &bounds);
    EXPECT_EQ(xs(items), (std::vector<double>{50, 50, 50}));
    EXPECT_EQ(ys(items), (std::vector<double>{0, 0, 0}));
}

TEST_F(TiledRowsLayoutTest, HorizontalPagingPutsPagesSideBySide) {
    layout->setPaging("horizontal");
    auto bounds = explicitBounds(200, 100);
    auto items = same(12, 50, 50);
    auto result = layout->layout(items, &bounds);
    // A page holds 200 / 50 = 4 columns and 100 / 50 = 2 rows, so index 7 is the last tile of the
    // first page and index 8 the first of the second, one page width further on. Index 11 ends
    // that page's first row at 200 + 150.
    EXPECT_EQ(items[7]->x(), 150);
    EXPECT_EQ(items[7]->y(), 50);
    EXPECT_EQ(items[8]->x(), 200);
    EXPECT_EQ(items[8]->y(), 0);
    EXPECT_EQ(items[11]->x(), 350);
    // Two pages are reported at full width, though the second is only half filled.
    EXPECT_EQ(result->contentWidth, 400);
    EXPECT_EQ(result->contentHeight, 100);
    layout->setPaging("vertical");
    result = layout->layout(items, &bounds);
    EXPECT_EQ(items[8]->x(), 0);
    EXPECT_EQ(items[8]->y(), 100);
    EXPECT_EQ(result->contentHeight, 200);
}

TEST_F(TiledRowsLayoutTest, ManageVisibilityFollowsTheScrolledViewPort) {
    layout->setManageVisibility(true);
    layout->setHorizontalAlign("left");
    auto bounds = explicitBounds(100, 100);
    bounds.scrollY = 100;
    auto items = same(8, 50, 50); // rows at 0, 50, 100, 150
    layout->layout(items, &bounds);
    std::vector<bool> visible;
    for (const auto& item : items)
        visible.push_back(item->visible());
    // Two columns fit, so items 0 and 1 form the row from 0 to 50 and are hidden. Items 2 and 3
    // end exactly at the scroll position 100 and stay visible: touching the edge counts.
    EXPECT_EQ(visible, (std::vector<bool>{false, false, true, true, true, true, true, true}));
}

TEST_F(TiledRowsLayoutTest, SettersAnnounceAndRequestedCountsRefuseNegatives) {
    test::ListenerSpy spy;
    layout->addEventListener("change", spy.listener("change"));
    layout->setGap(4);
    layout->setVerticalGap(4);
    EXPECT_EQ(spy.count("change"), 2u);
    layout->setRequestedColumnCount(2);
    // The message is checked as well as the type, hence the explicit try block. FAIL is reached
    // only if nothing is thrown.
    try {
        layout->setRequestedColumnCount(-1);
        FAIL();
    } catch (const platform::lang::RangeError& e) {
        EXPECT_STREQ(e.what(), "requestedColumnCount requires a value >= 0");
    }
    EXPECT_THROW(layout->setRequestedRowCount(-1), platform::lang::RangeError);
    // A refused count leaves the old value in place and sends no event: the third event belongs to
    // the accepted 2.
    EXPECT_EQ(layout->requestedColumnCount(), 2);
    EXPECT_EQ(spy.count("change"), 3u);
    auto& info = layout->classInfo();
    info.findProperty("paging")->set(*layout, platform::lang::Value("vertical"));
    EXPECT_EQ(layout->paging(), "vertical");
}

class TiledRowsQueryTest : public ::testing::Test {
  protected:
    TiledRowsQueryTest() { layout->setTypicalItem(quad(40, 40)); }
    std::shared_ptr<TiledRowsLayout> layout = std::make_shared<TiledRowsLayout>();
    // Starts with a stale entry, so a query that appended without clearing the list first would
    // fail.
    std::vector<int32_t> indices{42};
    platform::geom::Point point;
};

// Both ends are included: range(3, 5) gives 3, 4, 5. A start beyond the end gives an empty list.
std::vector<int32_t> range(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

TEST_F(TiledRowsQueryTest, VisibleIndicesWithoutPaging) {
    struct Case {
        double scrollY;
        std::vector<int32_t> expected;
    };
    // Three columns fit in 120. A height of 100 touches three rows of 40, and one spare row makes
    // 12 indices. Scrolling to 45 starts at row 1, index 3. Scrolling to 300 would start at row 7,
    // index 21, but only 30 items exist, so the window moves back to 18 and keeps its length.
    for (const Case& c : {Case{0, range(0, 11)}, Case{45, range(3, 14)}, Case{300, range(18, 29)}}) {
        layout->getVisibleIndicesAtScrollPosition(0, c.scrollY, 120, 100, 30, indices);
        EXPECT_EQ(indices, c.expected) << c.scrollY;
    }
    // Six items make two rows, 80 high, which is less than the view port of 100, so bottom
    // alignment has to leave all of them in the answer.
    layout->setVerticalAlign("bottom");
    layout->getVisibleIndicesAtScrollPosition(0, 0, 120, 100, 6, indices);
    EXPECT_EQ(indices, range(0, 5));
}

TEST_F(TiledRowsQueryTest, VisibleIndicesWithHorizontalPagingWalkColumnByColumn) {
    layout->setPaging("horizontal");
    // Pages of 4 x 2 tiles of 40.
    layout->getVisibleIndicesAtScrollPosition(160, 0, 160, 80, 40, indices);
    // Index 8 opens the second page, and 12 lies below it in the same column. After that page's
    // four columns come the first two of the next page: 16 and 20, then 17 and 21.
    EXPECT_EQ(indices, (std::vector<int32_t>{8, 12, 9, 13, 10, 14, 11, 15, 16, 20, 17, 21}));
    // Forty items fill five pages, the last starting at 640, so 1440 is far past the end. The
    // answer is then the last 12 indices in plain ascending order.
    layout->getVisibleIndicesAtScrollPosition(1440, 0, 160, 80, 40, indices);
    EXPECT_EQ(indices, range(28, 39));
}

TEST_F(TiledRowsQueryTest, VisibleIndicesWithVerticalPaging) {
    layout->setPaging("vertical");
    // A scroll of one page height starts at index 8, and the result covers that page and the next,
    // 16 indices.
    layout->getVisibleIndicesAtScrollPosition(0, 80, 160, 80, 40, indices);
    EXPECT_EQ(indices, range(8, 23));
}

TEST_F(TiledRowsQueryTest, QueriesNeedAVirtualLayout) {
    layout->setUseVirtualLayout(false);
    EXPECT_THROW(layout->getVisibleIndicesAtScrollPosition(0, 0, 10, 10, 3, indices),
                 platform::lang::IllegalOperationError);
    // The list is emptied before the error is thrown, so a caller that catches it finds no stale
    // indices.
    EXPECT_TRUE(indices.empty());
    EXPECT_THROW(layout->measureViewPort(3, nullptr, point), platform::lang::IllegalOperationError);
}

TEST_F(TiledRowsQueryTest, MeasureViewPort) {
    auto bounds = explicitBounds(70, 80);
    layout->measureViewPort(10, &bounds, point);
    // Explicit sizes are returned as given, even though 70 is not a multiple of the tile width.
    EXPECT_EQ(point.x, 70);
    EXPECT_EQ(point.y, 80);
    ViewPortBounds capped;
    capped.maxWidth = 150;
    layout->setPadding(5);
    layout->measureViewPort(10, &capped, point);
    // The paddings leave 140 of the 150, and 140 / 40 rounds down to three columns.
    EXPECT_EQ(point.x, 3 * 40 + 10); // three columns fit
    EXPECT_LE(point.x, 150);
    EXPECT_EQ(point.y, 5 + 4 * 40 + 5); // four rows of three
}

TEST_F(TiledRowsQueryTest, ScrollPositionForIndex) {
    layout->getScrollPositionForIndex(0, {}, 0, 0, 120, 100, point);
    // The item is centred: 0 - (100 - 40) / 2 = -30. The result is not held at 0, so a caller must
    // expect negative positions.
    EXPECT_EQ(point.y, -30);
    layout->getScrollPositionForIndex(7, {}, 0, 0, 120, 100, point);
    EXPECT_EQ(point.y, 2 * 40 - 30);
    layout->setPaging("horizontal");
    // With paging the answer is the start of the item's page, not a centred position. Index 7 lies
    // on the second page, so x is one page width.
    layout->getScrollPositionForIndex(7, {}, 0, 0, 120, 80, point); // pages of 3 x 2
    EXPECT_EQ(point.x, 120);
    EXPECT_EQ(point.y, 0);
}

} // namespace
