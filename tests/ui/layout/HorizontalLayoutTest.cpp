/*
 * Checks a layout that places items in a row. The first fixture turns virtual layout off and runs
 * real passes, comparing item positions and sizes and the content and view port sizes returned; a
 * few of its cases turn virtual layout back on. The second keeps the virtual default and asks for
 * measurements, visible indices, scroll positions and cached widths without running a pass. In a
 * virtual layout a null entry stands for an item not yet created, and a typical item supplies its
 * size.
 */
#include "ui/layout/HorizontalLayout.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/LayoutTestKit.h"
#include "ui/layout/VerticalLayoutData.h"

#include <gtest/gtest.h>

namespace {

using namespace layout_test;
using ui::layout::HorizontalLayout;
using ui::layout::HorizontalLayoutData;
using ui::layout::LayoutItems;
using ui::layout::ViewPortBounds;

class HorizontalLayoutTest : public ::testing::Test {
  protected:
    // Virtual layout is on by default. It is switched off before the listener is attached, so that
    // change does not reach the spy.
    HorizontalLayoutTest() {
        layout->setUseVirtualLayout(false);
        layout->addEventListener("change", spy.listener("change"));
    }
    std::shared_ptr<HorizontalLayout> layout = std::make_shared<HorizontalLayout>();
    test::ListenerSpy spy;
};

TEST_F(HorizontalLayoutTest, PlacesItemsInARowWithGapsAndPadding) {
    layout->setGap(5);
    layout->setPaddingLeft(10);
    layout->setPaddingRight(20);
    layout->setPaddingTop(3);
    layout->setPaddingBottom(4);
    // The second item starts at 10 + 20 + 5 = 35 and the third at 35 + 30 + 5 = 70. The height is
    // the tallest item plus padding, 3 + 40 + 4 = 47.
    auto items = quads({{20, 10}, {30, 40}, {40, 20}});
    auto result = layout->layout(items);
    EXPECT_EQ(xs(items), (std::vector<double>{10, 35, 70}));
    EXPECT_EQ(ys(items), (std::vector<double>{3, 3, 3}));
    EXPECT_EQ(result->contentWidth, 10 + 20 + 5 + 30 + 5 + 40 + 20);
    EXPECT_EQ(result->contentHeight, 47);
    // Without bounds the view port takes the size of the content.
    EXPECT_EQ(result->viewPortWidth, result->contentWidth);
    EXPECT_EQ(result->contentX, 0);
}

TEST_F(HorizontalLayoutTest, EmptyRowSubtractsTheTrailingGapAndAnnouncesNothing) {
    layout->setGap(6);
    layout->setPadding(4);
    // The setters above announced their changes; from here on the spy counts what the pass itself
    // sends.
    spy.clear();
    LayoutItems items;
    auto result = layout->layout(items);
    EXPECT_EQ(result->contentWidth, 4 + 4 - 6);
    EXPECT_EQ(result->contentHeight, 8);
    EXPECT_EQ(spy.calls().size(), 0u);
}

TEST_F(HorizontalLayoutTest, FirstAndLastGapsFollowTheAbsoluteIndex) {
    layout->setGap(5);
    layout->setFirstGap(10);
    layout->setLastGap(15);
    struct Case {
        size_t count;
        std::vector<double> x;
        double contentWidth;
    };
    // With three items, 20 + 10 puts the second at 30 and 30 + 20 + 15 the third at 65. With two,
    // the one gap is both first and last, and the first gap wins. With one, the first gap is added
    // and the plain gap taken off: 20 + 10 - 5 = 25.
    for (const Case& c : {Case{1, {0}, 20 + 10 - 5}, Case{2, {0, 30}, 50}, Case{3, {0, 30, 65}, 85}}) {
        LayoutItems items;
        for (size_t i = 0; i < c.count; ++i)
            items.push_back(quad(20, 10));
        auto result = layout->layout(items);
        EXPECT_EQ(xs(items), c.x) << c.count;
        EXPECT_EQ(result->contentWidth, c.contentWidth) << c.count;
    }
    // The horizontal layout counts uncreated leading items in every pass, so the
    // first entry is no longer index 0 and takes the plain gap.
    layout->setLastGap(NaN);
    // In a non-virtual pass the leading count shifts the index but reserves no space: x still
    // starts at 0 and goes up by 20 + 5.
    layout->setBeforeVirtualizedItemCount(2);
    auto items = quads({{20, 10}, {20, 10}, {20, 10}, {20, 10}});
    layout->layout(items);
    EXPECT_EQ(xs(items), (std::vector<double>{0, 25, 50, 75}));
}

TEST_F(HorizontalLayoutTest, RowAndItemAlignment) {
    auto bounds = explicitBounds(200, 100);
    layout->setPadding(10);
    auto items = quads({{20, 10}, {30, 40}});
    struct Case {
        const char* row;
        const char* item;
        std::vector<double> x, y;
    };
    // The row is 50 wide inside 200 with padding 10. Right gives 200 - 10 - 50 = 140, center 10 +
    // (180 - 50) / 2 = 75. Items align one by one: bottom puts the 40 high one at 100 - 10 - 40 =
    // 50, middle at 10 + (80 - 40) / 2 = 30.
    for (const Case& c :
         {Case{"left", "top", {10, 30}, {10, 10}}, Case{"right", "bottom", {140, 160}, {80, 50}},
          Case{"center", "middle", {75, 95}, {45, 30}}}) {
        layout->setHorizontalAlign(c.row);
        layout->setVerticalAlign(c.item);
        layout->layout(items, &bounds);
        EXPECT_EQ(xs(items), c.x) << c.row;
        EXPECT_EQ(ys(items), c.y) << c.item;
    }
    // A row wider than the view port is not shifted.
    layout->setHorizontalAlign("right");
    // Here 30 - 20 = 10 is left for a row of 50. Right alignment would move it to a negative x, so
    // it stays at the left padding.
    auto narrow = explicitBounds(30, 100);
    layout->layout(items, &narrow);
    EXPECT_EQ(xs(items), (std::vector<double>{10, 30}));
}

TEST_F(HorizontalLayoutTest, JustifyWithoutHeightUsesTheTallestItemWithinBounds) {
    layout->setVerticalAlign("justify");
    layout->setPadding(5);
    auto items = quads({{10, 20}, {10, 50}});
    ViewPortBounds bounds;
    // The tallest item with padding would need 50 + 10 = 60. The maximum cuts this to 40, which
    // leaves 30 for both items: one grows, the other shrinks.
    bounds.maxHeight = 40;
    auto result = layout->layout(items, &bounds);
    EXPECT_EQ(items[0]->height(), 30);
    EXPECT_EQ(items[1]->height(), 30);
    EXPECT_EQ(ys(items), (std::vector<double>{5, 5}));
    EXPECT_EQ(result->contentHeight, 40);
    EXPECT_EQ(result->viewPortHeight, 40);
}

TEST_F(HorizontalLayoutTest, PercentHeightIsClampedAndControlLimitsWin) {
    ui_test::UiScene scene;
    auto bounds = explicitBounds(300, 100);
    layout->setPadding(10); // 80 inside
    auto plain = std::make_shared<ui_test::TestControl>("plain");
    auto over = std::make_shared<ui_test::TestControl>("over");
    auto under = std::make_shared<ui_test::TestControl>("under");
    auto limited = std::make_shared<ui_test::TestControl>("limited");
    for (const auto& control : {plain, over, under, limited})
        control->setSize(10, 10);
    // NaN leaves the width without a percentage. Of the 80 inside, 50 percent gives 40, 150 is
    // clamped to 100 percent and gives 80, and -20 is clamped to 0.
    plain->setLayoutData(std::make_shared<HorizontalLayoutData>(NaN, 50));
    over->setLayoutData(std::make_shared<HorizontalLayoutData>(NaN, 150));
    under->setLayoutData(std::make_shared<HorizontalLayoutData>(NaN, -20));
    limited->setLayoutData(std::make_shared<HorizontalLayoutData>(NaN, 100));
    // 100 percent would be 80, but the control's own maximum wins.
    limited->setMaxHeight(30);
    // Data of the other kind is ignored.
    auto ignored = std::make_shared<ui_test::TestControl>("ignored");
    ignored->setSize(10, 10);
    ignored->setLayoutData(std::make_shared<ui::layout::VerticalLayoutData>(NaN, 100));
    LayoutItems items{plain, over, under, limited, ignored};
    layout->layout(items, &bounds);
    EXPECT_EQ(plain->height(), 40);
    EXPECT_EQ(over->height(), 80);
    EXPECT_EQ(under->height(), 0);
    EXPECT_EQ(limited->height(), 30);
    EXPECT_EQ(ignored->height(), 10);
}

TEST_F(HorizontalLayoutTest, PercentWidthsShareTheSpaceLeftAndRespectMinimums) {
    auto bounds = explicitBounds(220, 50);
    layout->setPadding(10);
    layout->setGap(0);
    auto make = [](double percent, double minWidth = 0) {
        auto control = std::make_shared<ui_test::TestControl>("c");
        control->setSize(10, 10);
        control->setMinWidth(minWidth);
        control->setLayoutData(std::make_shared<HorizontalLayoutData>(percent));
        return control;
    };
    struct Case {
        std::vector<std::pair<double, double>> percents; // percent, minWidth
        std::vector<double> widths;
    };
    // 200 is free inside the padding. 30 and 30 percent take 60 each and leave the rest empty. 100
    // and 100 add up to more than 100 and are scaled down to half each. In the last case 20
    // percent would be 40, below the minimum of 120, so that item is fixed at 120 and the other
    // two share the remaining 80.
    for (const Case& c : {Case{{{30, 0}, {30, 0}}, {60, 60}}, Case{{{100, 0}, {100, 0}}, {100, 100}},
                          Case{{{20, 120}, {40, 0}, {40, 0}}, {120, 40, 40}}}) {
        LayoutItems items;
        for (const auto& [percent, minimum] : c.percents)
            items.push_back(make(percent, minimum));
        layout->layout(items, &bounds);
        std::vector<double> widths;
        for (const auto& item : items)
            widths.push_back(item->width());
        EXPECT_EQ(widths, c.widths);
    }
}

TEST_F(HorizontalLayoutTest, DistributedWidths) {
    layout->setDistributeWidths(true);
    layout->setGap(10);
    layout->setPadding(5);
    auto items = quads({{20, 10}, {60, 10}, {30, 10}});
    // Width 340 less 10 of padding and two gaps of 10 leaves 310, split evenly between three items
    // whatever their own widths.
    auto bounds = explicitBounds(340, 50);
    layout->layout(items, &bounds);
    for (const auto& item : items)
        EXPECT_DOUBLE_EQ(item->width(), (340 - 10 - 20) / 3.0);
    // Without a width every item takes the widest one, unless that breaks the maximum.
    items = quads({{20, 10}, {60, 10}, {30, 10}});
    layout->layout(items);
    EXPECT_EQ(items[0]->width(), 60);
    ViewPortBounds capped;
    capped.maxWidth = 130;
    // Fresh items, since the previous pass set the widths to 60. At 60 the row would need 3 * 60 +
    // 20 + 10 = 210, more than 130, so the items share 130 - 10 - 20 = 100.
    items = quads({{20, 10}, {60, 10}, {30, 10}});
    layout->layout(items, &capped);
    EXPECT_DOUBLE_EQ(items[2]->width(), 100 / 3.0);
}

TEST_F(HorizontalLayoutTest, ExcludedItemsAreNotTouchedAndTakeNoSpace) {
    auto excluded = std::make_shared<ui_test::TestControl>("excluded");
    excluded->setSize(50, 50);
    excluded->setX(7);
    // The item keeps its x of 7. The next one follows directly after the first at 20, and the
    // height of 50 does not count in the content.
    excluded->setIncludeInLayout(false);
    auto items = quads({{20, 10}});
    items.push_back(excluded);
    items.push_back(quad(20, 10));
    auto result = layout->layout(items);
    EXPECT_EQ(excluded->x(), 7);
    EXPECT_EQ(items[2]->x(), 20);
    EXPECT_EQ(result->contentHeight, 10);
}

TEST_F(HorizontalLayoutTest, ManageVisibilityHidesItemsOutsideTheScrolledViewPort) {
    layout->setManageVisibility(true);
    // Which items are visible depends on the scroll position, so scrolling alone calls for a new
    // pass.
    EXPECT_TRUE(layout->requiresLayoutOnScroll());
    auto items = quads({{50, 10}, {50, 10}, {50, 10}, {50, 10}});
    auto bounds = explicitBounds(100, 10);
    bounds.scrollX = 50;
    layout->layout(items, &bounds);
    std::vector<bool> visible;
    for (const auto& item : items)
        visible.push_back(item->visible());
    // [50, 150): the first ends exactly at the start edge and stays; the last starts at the end.
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false}));
}

TEST_F(HorizontalLayoutTest, NullEntryInARealPassIsTheNullObjectError) {
    // A null entry stands for an uncreated item in a virtual pass; in a real pass it is an error.
    LayoutItems items{quad(10, 10), nullptr};
    EXPECT_THROW(layout->layout(items), platform::lang::TypeError);
}

TEST_F(HorizontalLayoutTest, VirtualPassReservesSpaceForUncreatedItems) {
    layout->setUseVirtualLayout(true);
    layout->setTypicalItem(quad(50, 30));
    layout->setGap(10);
    // An uncreated item takes the typical 50 plus the gap of 10. Three of them put the first
    // created item at 180, and the seven in total need 7 * 60 - 10 = 410. The height is the
    // typical 30, not the items' 10.
    layout->setBeforeVirtualizedItemCount(3);
    layout->setAfterVirtualizedItemCount(2);
    auto items = quads({{20, 10}, {20, 10}});
    auto result = layout->layout(items);
    // Fixed-size items take the typical width.
    EXPECT_EQ(xs(items), (std::vector<double>{180, 240}));
    EXPECT_EQ(items[0]->width(), 50);
    EXPECT_EQ(result->contentWidth, 7 * 60 - 10);
    EXPECT_EQ(result->contentHeight, 30);
    // Without a typical item every created item becomes 0 wide.
    layout->setTypicalItem(nullptr);
    layout->setBeforeVirtualizedItemCount(0);
    layout->layout(items);
    EXPECT_EQ(items[1]->width(), 0);
}

TEST_F(HorizontalLayoutTest, VariableVirtualPassRemembersWidthsAndComesToRest) {
    layout->setUseVirtualLayout(true);
    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItem(quad(40, 10));
    // The uncreated first entry takes the typical width, which puts the created one at 40.
    LayoutItems items{nullptr, quad(25, 10), nullptr};
    spy.clear();
    layout->layout(items);
    EXPECT_EQ(items[1]->x(), 40);
    // The width of 25 is new to the cache, so the pass announces a change. The second pass finds
    // it unchanged and stays silent; otherwise a listener that lays out again on change would
    // never stop.
    EXPECT_EQ(spy.count("change"), 1u);
    EXPECT_EQ(layout->widthCacheAt(1), 25);
    // Uncreated entries are not remembered: the cache keeps NaN for them.
    EXPECT_TRUE(std::isnan(layout->widthCacheAt(0)));
    spy.clear();
    layout->layout(items);
    EXPECT_EQ(spy.count("change"), 0u);
    // An uncreated entry now takes its remembered width.
    LayoutItems later{quad(10, 10), nullptr, quad(10, 10)};
    layout->layout(later);
    EXPECT_EQ(later[2]->x(), 10 + 25);
}

TEST_F(HorizontalLayoutTest, SettersAnnounceOnlyRealChanges) {
    spy.clear();
    layout->setGap(4);
    layout->setGap(4);
    layout->setFirstGap(NaN);
    layout->setFirstGap(NaN);
    layout->setPadding(2); // four changes
    layout->setPadding(2);
    layout->setScrollPositionHorizontalAlign("left"); // only stored
    // The count is 1 for the gap, 2 for the first gap and 4 for the paddings. NaN is not equal to
    // itself, so setting the first gap to NaN again still announces.
    EXPECT_EQ(spy.count("change"), 7u);
    EXPECT_EQ(layout->padding(), 2);
}

TEST_F(HorizontalLayoutTest, ClassTableReachesTheProperties) {
    const auto& info = layout->classInfo();
    // Properties are found by name at run time and their setters reach the same state as the typed
    // methods.
    info.findProperty("gap")->set(*layout, platform::lang::Value(12.0));
    info.findProperty("distributeWidths")->set(*layout, platform::lang::Value(true));
    EXPECT_EQ(layout->gap(), 12);
    EXPECT_TRUE(layout->distributeWidths());
    EXPECT_EQ(info.findProperty("verticalAlign")->get(*layout).toString(), "top");
}

// Queries without a pass.

class HorizontalLayoutQueryTest : public ::testing::Test {
  protected:
    HorizontalLayoutQueryTest() { layout->setTypicalItem(quad(40, 30)); }
    std::shared_ptr<HorizontalLayout> layout = std::make_shared<HorizontalLayout>();
    platform::geom::Point point;
    // Starts with a stale entry, so a query that adds to the list without clearing it first would
    // be noticed.
    std::vector<int32_t> indices{99};
};

TEST_F(HorizontalLayoutQueryTest, MeasureViewPort) {
    layout->setGap(5);
    // Ten typical items with gaps but no trailing one: 10 * (40 + 5) - 5 = 445.
    layout->measureViewPort(10, nullptr, point);
    EXPECT_EQ(point.x, 445);
    EXPECT_EQ(point.y, 30);
    auto bounds = explicitBounds(70, 80);
    // An explicit width and height are taken as they are, whatever the items need.
    layout->measureViewPort(10, &bounds, point);
    EXPECT_EQ(point.x, 70);
    EXPECT_EQ(point.y, 80);
    // Remembered widths count only with variable dimensions and no distribution.
    layout->setHasVariableItemDimensions(true);
    layout->addToVariableVirtualCacheAtIndex(0, quad(100, 1).get());
    layout->measureViewPort(2, nullptr, point);
    EXPECT_EQ(point.x, 100 + 5 + 40);
    // Distributed items are equally wide, so the remembered 100 is ignored: 40 + 5 + 40 = 85.
    layout->setDistributeWidths(true);
    layout->measureViewPort(2, nullptr, point);
    EXPECT_EQ(point.x, 85);
}

TEST_F(HorizontalLayoutQueryTest, VisibleIndicesWithFixedDimensions) {
    layout->setTypicalItem(quad(50, 30));
    struct Case {
        double scrollX;
        int32_t count;
        const char* align;
        std::vector<int32_t> expected;
    };
    // A width of 200 shows four items of 50, plus one for a partly scrolled item. At 120 the first
    // index is 120 / 50 rounded down, 2. At 4900 it would be 98, so the range is moved back to end
    // at 99 and keeps its five entries. Three items, fewer than would fit, give all three indices.
    for (const Case& c :
         {Case{120, 100, "left", {2, 3, 4, 5, 6}}, Case{0, 3, "right", {0, 1, 2}},
          Case{0, 100, "left", {0, 1, 2, 3, 4}}, Case{4900, 100, "left", {95, 96, 97, 98, 99}}}) {
        layout->setHorizontalAlign(c.align);
        layout->getVisibleIndicesAtScrollPosition(c.scrollX, 0, 200, 30, c.count, indices);
        EXPECT_EQ(indices, c.expected) << c.scrollX;
    }
    // A zero typical width with no gap gives a visible count of 0.
    layout->setTypicalItem(nullptr);
    layout->getVisibleIndicesAtScrollPosition(0, 0, 200, 30, 3, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0}));
}

TEST_F(HorizontalLayoutQueryTest, VisibleIndicesWithVariableDimensionsArePaddedToTheVisibleCount) {
    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItem(quad(50, 30));
    // Items 0 to 3 cover 0 to 200 and item 4 covers 200 to 400. The expected count is the view
    // port width over the typical width, 200 / 50 = 4.
    for (int i = 0; i < 10; ++i)
        layout->addToVariableVirtualCacheAtIndex(i, quad(i == 4 ? 200 : 50, 1).get());
    // Item 4 fills the whole view port: the result is padded backward to 4 entries.
    layout->getVisibleIndicesAtScrollPosition(200, 0, 200, 30, 10, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 3, 4}));
    // With the cache empty the typical 50 applies again, and items 0 to 3 fill the view port
    // exactly.
    layout->resetVariableVirtualCache();
    layout->getVisibleIndicesAtScrollPosition(0, 0, 200, 30, 10, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(HorizontalLayoutQueryTest, QueriesNeedAVirtualLayout) {
    layout->setUseVirtualLayout(false);
    // The inner handler checks the message and throws again, so that the outer macro can check the
    // type.
    EXPECT_THROW(
        {
            try {
                layout->getVisibleIndicesAtScrollPosition(0, 0, 10, 10, 3, indices);
            } catch (const platform::lang::IllegalOperationError& e) {
                EXPECT_STREQ(
                    e.what(),
                    "getVisibleIndicesAtScrollPosition() may be called only if useVirtualLayout is true.");
                throw;
            }
        },
        platform::lang::IllegalOperationError);
    // The output list is cleared even though the call throws: the initial 99 is gone.
    EXPECT_TRUE(indices.empty());
    EXPECT_THROW(layout->measureViewPort(1, nullptr, point), platform::lang::IllegalOperationError);
}

TEST_F(HorizontalLayoutQueryTest, ScrollPositionForIndex) {
    layout->setUseVirtualLayout(false);
    layout->setPaddingLeft(10);
    layout->setGap(5);
    auto items = quads({{40, 10}, {60, 10}, {20, 10}});
    struct Case {
        const char* align;
        double x;
    };
    // Item 1 starts at 10 + 40 + 5 = 55 and is 60 wide; the 7 passed as x is added. Center takes
    // off half the spare width, (200 - 60) / 2 = 70, and right takes off all of it, 140.
    for (const Case& c :
         {Case{"left", 7 + 10 + 45}, Case{"center", 7 + 10 + 45 - 70}, Case{"right", 7 + 55 - 140}}) {
        layout->setScrollPositionHorizontalAlign(c.align);
        layout->getScrollPositionForIndex(1, items, 7, 99, 200, 50, point);
        EXPECT_EQ(point.x, c.x) << c.align;
        // The row scrolls sideways, so the 99 passed as y has no effect.
        EXPECT_EQ(point.y, 0);
    }
    // Past the created items is the runtime's range error, not a read past the end.
    EXPECT_THROW(layout->getScrollPositionForIndex(3, items, 0, 0, 200, 50, point),
                 platform::lang::RangeError);
    LayoutItems withNull{quad(1, 1), nullptr};
    EXPECT_THROW(layout->getScrollPositionForIndex(1, withNull, 0, 0, 200, 50, point),
                 platform::lang::TypeError);
}

TEST_F(HorizontalLayoutQueryTest, ScrollPositionAmongUncreatedLeadingItemsReadsNoItem) {
    layout->setTypicalItem(quad(50, 30));
    layout->setGap(10);
    layout->setFirstGap(100);
    layout->setPaddingLeft(3);
    // Index 2 lies among the five uncreated items. Its position comes from the typical item and
    // the plain gap, 2 * (50 + 10), without the first gap of 100, and the empty list is not read.
    layout->setBeforeVirtualizedItemCount(5);
    layout->setScrollPositionHorizontalAlign("left");
    LayoutItems none;
    layout->getScrollPositionForIndex(2, none, 7, 0, 200, 50, point);
    EXPECT_EQ(point.x, 7 + 3 + 2 * 60);
}

TEST_F(HorizontalLayoutQueryTest, CacheResetInsertAndRemove) {
    test::ListenerSpy spy;
    layout->addEventListener("change", spy.listener("change"));
    layout->addToVariableVirtualCacheAtIndex(0, quad(10, 1).get());
    layout->addToVariableVirtualCacheAtIndex(1, quad(20, 1).get());
    // Without an item this inserts an unknown width and moves the later ones up: 10, 20 becomes
    // NaN, 10, 20. Removing index 0 moves them back.
    layout->addToVariableVirtualCacheAtIndex(0);
    EXPECT_TRUE(std::isnan(layout->widthCacheAt(0)));
    EXPECT_EQ(layout->widthCacheAt(1), 10);
    EXPECT_EQ(layout->widthCacheAt(2), 20);
    layout->removeFromVariableVirtualCacheAtIndex(0);
    EXPECT_EQ(layout->widthCacheAt(0), 10);
    EXPECT_EQ(spy.count("change"), 0u);
    // Without an item the entry is forgotten silently. The next reset passes an item, whose width
    // is stored and announced.
    layout->resetVariableVirtualCacheAtIndex(1);
    EXPECT_TRUE(std::isnan(layout->widthCacheAt(1)));
    EXPECT_EQ(spy.count("change"), 0u);
    layout->resetVariableVirtualCacheAtIndex(0, quad(10, 1).get()); // unchanged, still announced
    EXPECT_EQ(spy.count("change"), 1u);
    layout->resetVariableVirtualCache();
    EXPECT_EQ(layout->cacheLength(), 0u);
}

} // namespace
