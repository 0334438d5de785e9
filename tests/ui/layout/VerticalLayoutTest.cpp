/*
 * Verifies the vertical layout: stacking with gaps, alignment, percent sizes, the order of size
 * writes, and the queries used for virtual scrolling. Tests of real passes turn virtualization off
 * in their fixture, and some turn it on again to measure a typical item. The query fixture leaves
 * it on and supplies a 40 x 30 typical item. Two small control subclasses expose the order of the
 * layout's reads and writes, which the final positions alone would not show.
 */
#include "ui/layout/VerticalLayout.h"

#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/LayoutTestKit.h"
#include "ui/layout/VerticalLayoutData.h"

#include <gtest/gtest.h>

namespace {

using namespace layout_test;
using ui::layout::LayoutItems;
using ui::layout::VerticalLayout;
using ui::layout::VerticalLayoutData;
using ui::layout::ViewPortBounds;

class VerticalLayoutTest : public ::testing::Test {
  protected:
    VerticalLayoutTest() { layout->setUseVirtualLayout(false); }
    std::shared_ptr<VerticalLayout> layout = std::make_shared<VerticalLayout>();
};

TEST_F(VerticalLayoutTest, ColumnWithFirstAndLastGaps) {
    layout->setGap(5);
    layout->setFirstGap(10);
    layout->setLastGap(15);
    auto items = quads({{10, 20}, {10, 30}, {10, 40}});
    auto result = layout->layout(items);
    // The first gap separates items 0 and 1, the last gap separates the final two: 20 + 10 = 30,
    // then 30 + 30 + 15 = 75. The normal gap of 5 is not used with three items.
    EXPECT_EQ(ys(items), (std::vector<double>{0, 30, 75}));
    EXPECT_EQ(result->contentHeight, 115);
    EXPECT_EQ(result->contentWidth, 10);
    LayoutItems none;
    layout->setPadding(3);
    EXPECT_EQ(layout->layout(none)->contentHeight, 6 - 5);
}

TEST_F(VerticalLayoutTest, JustifyAndColumnAlignment) {
    layout->setHorizontalAlign("justify");
    layout->setPaddingLeft(10);
    layout->setPaddingRight(10);
    layout->setVerticalAlign("bottom");
    auto items = quads({{30, 40}, {50, 60}});
    auto bounds = explicitBounds(200, 300);
    auto result = layout->layout(items, &bounds);
    for (const auto& item : items) {
        // Justifying replaces each item's own width with 200 - 10 - 10.
        EXPECT_EQ(item->width(), 180);
        EXPECT_EQ(item->x(), 10);
    }
    EXPECT_EQ(result->contentWidth, 200);
    // The items are 40 + 60 = 100 high in a view port of 300, so the column starts at 200.
    EXPECT_EQ(ys(items), (std::vector<double>{200, 240}));
}

TEST_F(VerticalLayoutTest, PercentsAcrossAndAlong) {
    auto bounds = explicitBounds(100, 200);
    auto across = std::make_shared<ui_test::TestControl>("across");
    across->setSize(10, 10);
    across->setMinWidth(70);
    // NaN on one side means no percentage there, so the control keeps its own height of 10.
    across->setLayoutData(std::make_shared<VerticalLayoutData>(50, NaN));
    auto along = std::make_shared<ui_test::TestControl>("along");
    along->setSize(10, 10);
    along->setLayoutData(std::make_shared<VerticalLayoutData>(NaN, 100));
    auto other = std::make_shared<ui_test::TestControl>("other");
    other->setSize(10, 10);
    // Data of the other layout's type must be ignored: with both values at 100 it would otherwise
    // change this control's size visibly.
    other->setLayoutData(std::make_shared<ui::layout::HorizontalLayoutData>(100, 100));
    LayoutItems items{across, along, other};
    layout->layout(items, &bounds);
    EXPECT_EQ(across->width(), 70); // 50% of 100, held at its minimum
    // A full 100 percent means what is left after the two fixed controls of 10 each, not the whole
    // height.
    EXPECT_EQ(along->height(), 200 - 20);
    EXPECT_EQ(other->width(), 10);
    EXPECT_EQ(other->height(), 10);
}

// The four places where the vertical layout is not the exact mirror.

TEST_F(VerticalLayoutTest, LeadingUncreatedItemsCountOnlyInAFixedVirtualPass) {
    layout->setGap(5);
    layout->setFirstGap(10);
    layout->setBeforeVirtualizedItemCount(2);
    auto items = quads({{10, 20}, {10, 20}});
    layout->layout(items);
    EXPECT_EQ(ys(items), (std::vector<double>{0, 30})); // still index 0: the first gap
    layout->setUseVirtualLayout(true);
    layout->setTypicalItem(quad(10, 20));
    layout->layout(items);
    // Each of the two uncreated items counts as 20 + 5 = 25. The first gap lies among them and is
    // 10 instead of 5, which adds another 5. The first real item therefore starts at 55, and the
    // next follows after 20 and a normal gap, at 80.
    EXPECT_EQ(ys(items), (std::vector<double>{2 * 25 + 5, 2 * 25 + 5 + 25}));
}

// Records the order in which a control's width and height are written.
class SizeLog : public ui_test::TestControl {
  public:
    SizeLog() : TestControl("log") {}
    // Logs before forwarding, so the list keeps the order of the calls even if the base class
    // reacts to a write. Repeated values are logged too.
    void setWidth(double value) override {
        writes.push_back("width");
        TestControl::setWidth(value);
    }
    void setHeight(double value) override {
        writes.push_back("height");
        TestControl::setHeight(value);
    }
    std::vector<std::string> writes;
};

TEST_F(VerticalLayoutTest, WritesTheWidthBeforeTheHeight) {
    layout->setHorizontalAlign("justify");
    layout->setDistributeHeights(true);
    auto item = std::make_shared<SizeLog>();
    item->setSize(10, 10);
    auto bounds = explicitBounds(100, 100);
    LayoutItems items{item};
    // Drops anything logged during setup, so only the layout's own writes are compared.
    item->writes.clear();
    layout->layout(items, &bounds);
    // Pre-validation: width (justify) then height (distributed); the pass sets the
    // height; the finish justifies the width.
    EXPECT_EQ(item->writes, (std::vector<std::string>{"width", "height", "height", "width"}));

    auto typical = std::make_shared<SizeLog>();
    layout->setUseVirtualLayout(true);
    layout->setResetTypicalItemDimensionsOnMeasure(true);
    layout->setTypicalItemWidth(30);
    layout->setTypicalItemHeight(40);
    layout->setTypicalItem(typical);
    // An empty list means the pass touches no items, and any logged write comes from measuring the
    // typical item.
    ui::layout::LayoutItems none;
    layout->layout(none, &bounds);
    EXPECT_EQ(typical->writes, (std::vector<std::string>{"width", "height"}));
    EXPECT_EQ(typical->width(), 100); // justified, not the reset width
    EXPECT_EQ(typical->height(), 40);
}

// Makes the read order visible through a control whose height writes also change its width.
TEST_F(VerticalLayoutTest, ReadsTheWidthBeforeItSetsTheDistributedHeight) {
    // An item whose width follows its height shows which was read first.
    class Square : public ui_test::TestControl {
      public:
        Square() : TestControl("square") {}
        void setHeight(double value) override {
            TestControl::setHeight(value);
            TestControl::setWidth(value);
        }
    };
    layout->setDistributeHeights(true);
    layout->setPaddingTop(10);
    auto square = std::make_shared<Square>();
    square->setSize(20, 20);
    auto bounds = explicitBounds(NaN, 100);
    LayoutItems items{square};
    // Pre-validation gives it 100 x 100; the pass reads the width (100) before it
    // sets the distributed height (90), which makes it 90 wide.
    auto result = layout->layout(items, &bounds);
    EXPECT_EQ(square->width(), 90);
    // Reading the width after the height write would give 90 here.
    EXPECT_EQ(result->contentWidth, 100);
}

class VerticalLayoutQueryTest : public ::testing::Test {
  protected:
    VerticalLayoutQueryTest() { layout->setTypicalItem(quad(40, 30)); }
    std::shared_ptr<VerticalLayout> layout = std::make_shared<VerticalLayout>();
    platform::geom::Point point;
    std::vector<int32_t> indices;
};

TEST_F(VerticalLayoutQueryTest, MeasureAndVisibleIndices) {
    layout->setGap(5);
    layout->measureViewPort(10, nullptr, point);
    EXPECT_EQ(point.x, 40);
    // Ten items of 30 and nine gaps of 5 between them: 300 + 45.
    EXPECT_EQ(point.y, 345);
    layout->setGap(0);
    layout->setTypicalItem(quad(40, 50));
    // The horizontal scroll of 999 has no effect on a column. Scrolling by 120 starts at 120 / 50,
    // rounded down to index 2, and a height of 200 holds four items plus one spare.
    layout->getVisibleIndicesAtScrollPosition(999, 120, 40, 200, 100, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    layout->setVerticalAlign("bottom");
    layout->getVisibleIndicesAtScrollPosition(0, 0, 40, 200, 3, indices);
    // Three items are 150 high in a view port of 200, so the answer stops at index 2 instead of
    // filling a window of five.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(VerticalLayoutQueryTest, ScrollPositionCentresTheItemByDefault) {
    layout->setUseVirtualLayout(false);
    LayoutItems items;
    for (int i = 0; i < 8; ++i)
        items.push_back(quad(10, 40));
    // The quads were never laid out, so the position has to come from their heights: 5 * 40 = 200,
    // less (200 - 40) / 2 = 80 for centring. The current horizontal scroll of 99 does not carry
    // over into x.
    layout->getScrollPositionForIndex(5, items, 99, 0, 100, 200, point);
    EXPECT_EQ(point.y, 120);
    EXPECT_EQ(point.x, 0);
    layout->setScrollPositionVerticalAlign("top");
    layout->getScrollPositionForIndex(5, items, 0, 0, 100, 200, point);
    EXPECT_EQ(point.y, 200);
}

TEST_F(VerticalLayoutQueryTest, CacheShiftsHeightsWithoutEvents) {
    test::ListenerSpy spy;
    layout->addEventListener("change", spy.listener("change"));
    // The quad is destroyed at the end of this statement, so the pointer is good only during the
    // call and the cache must hold the height itself.
    layout->addToVariableVirtualCacheAtIndex(0, quad(1, 10).get());
    layout->addToVariableVirtualCacheAtIndex(1, quad(1, 20).get());
    // Without an item this inserts an unknown height and pushes later entries back: 10, 20 becomes
    // 10, NaN, 20.
    layout->addToVariableVirtualCacheAtIndex(1);
    EXPECT_EQ(layout->heightCacheAt(2), 20);
    // Removing index 0 moves the rest forward, leaving NaN, 20.
    layout->removeFromVariableVirtualCacheAtIndex(0);
    EXPECT_TRUE(std::isnan(layout->heightCacheAt(0)));
    EXPECT_EQ(layout->heightCacheAt(1), 20);
    EXPECT_EQ(spy.count("change"), 0u);
}

} // namespace
