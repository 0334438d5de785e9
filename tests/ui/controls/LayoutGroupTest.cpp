/*
 * Checks how a layout group keeps its layout items in step with its display list, when it queues a
 * new pass, and how it measures, skins, clips and hit-tests. The fixture puts one group on a stage
 * before each test body. A child's resize or a layout's change marks the group invalid, and
 * scene.frame() then runs the pass, so sizes and clipping are read after a frame.
 */
#include "ui/controls/LayoutGroup.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "ui/UiTestKit.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/LayoutTestKit.h"
#include "ui/layout/TiledRowsLayout.h"
#include "ui/layout/VerticalLayout.h"

#include <gtest/gtest.h>

namespace {

using layout_test::quad;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;
using ui::controls::LayoutGroup;

// Counts passes by wrapping draw(), and makes isInvalid() public so that a test can see a queued
// pass without running it.
class TestGroup : public LayoutGroup {
  public:
    int draws = 0;
    using LayoutGroup::isInvalid;

  protected:
    void draw() override {
        ++draws;
        LayoutGroup::draw();
    }
};

class LayoutGroupTest : public ::testing::Test {
  protected:
    LayoutGroupTest() { scene.stage().addChild(group); }

    // Raw pointers compare by identity, so two lists are equal only if they hold the same objects
    // in the same order.
    std::vector<DisplayObject*> displayList() const {
        std::vector<DisplayObject*> out;
        for (const auto& child : group->children())
            out.push_back(child.get());
        return out;
    }
    std::vector<DisplayObject*> itemList() const {
        std::vector<DisplayObject*> out;
        for (const auto& item : group->layoutItems())
            out.push_back(item.get());
        return out;
    }
    std::shared_ptr<ui_test::TestControl> control(double w, double h) {
        auto c = std::make_shared<ui_test::TestControl>("child");
        c->setSize(w, h);
        return c;
    }

    ui_test::UiScene scene;
    std::shared_ptr<TestGroup> group = std::make_shared<TestGroup>();
};

// Each step starts from the order the one before it left. Whatever the moves and swaps give,
// sorting by width, 1 to 4, yields a, b, c, d; removing b and then index 0 leaves c, d for the
// last check.
TEST_F(LayoutGroupTest, ItemsFollowTheDisplayListThroughEveryChildOperation) {
    auto a = quad(1, 1), b = quad(2, 1), c = quad(3, 1), d = quad(4, 1);
    for (const auto& child : {a, b, c})
        group->addChild(child);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"addChildAt to its own index", [&] { group->addChildAt(b, 1); }},
        {"addChildAt to another index", [&] { group->addChildAt(a, 2); }},
        {"addChildAt a new child", [&] { group->addChildAt(d, 0); }},
        {"setChildIndex", [&] { group->setChildIndex(c.get(), 0); }},
        {"setChildIndex past the end", [&] { group->setChildIndex(c.get(), 99); }},
        {"swapChildrenAt", [&] { group->swapChildrenAt(0, 3); }},
        {"swapChildren", [&] { group->swapChildren(a.get(), b.get()); }},
        {"sortChildren",
         [&] {
             group->sortChildren([](DisplayObject& x, DisplayObject& y) { return x.width() - y.width(); });
         }},
        {"removeChild", [&] { group->removeChild(b.get()); }},
        {"removeChildAt", [&] { group->removeChildAt(0); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_EQ(itemList(), displayList()) << name;
    }
    EXPECT_EQ(displayList(), (std::vector<DisplayObject*>{c.get(), d.get()}));
}

// a and b tie on width 2 and differ only in height, which the comparison ignores, so a must stay
// ahead of b while c moves to the front.
TEST_F(LayoutGroupTest, SortingKeepsEqualEntriesInTheirOrderInBothLists) {
    auto a = quad(2, 1), b = quad(2, 2), c = quad(1, 3);
    for (const auto& child : {a, b, c})
        group->addChild(child);
    group->sortChildren([](DisplayObject& x, DisplayObject& y) { return x.width() - y.width(); });
    EXPECT_EQ(displayList(), (std::vector<DisplayObject*>{c.get(), a.get(), b.get()}));
    EXPECT_EQ(itemList(), displayList());
}

TEST_F(LayoutGroupTest, BadIndicesLeaveItemsAndListenersAsTheyWere) {
    auto a = control(10, 10), stranger = control(10, 10);
    group->addChild(a);
    const auto before = itemList();
    EXPECT_THROW(group->addChildAt(stranger, 5), platform::lang::RangeError);
    EXPECT_THROW(group->addChildAt(stranger, -1), platform::lang::RangeError);
    // A listener left behind by the refused call would let a control outside the group invalidate
    // it.
    EXPECT_FALSE(stranger->hasEventListener("resize"));
    EXPECT_FALSE(stranger->hasEventListener("layoutDataChange"));
    EXPECT_THROW(group->removeChildAt(3), platform::lang::RangeError);
    EXPECT_THROW(group->swapChildrenAt(0, 3), platform::lang::RangeError);
    // The index is valid here but the control is no child of the group, hence ArgumentError and
    // not RangeError.
    EXPECT_THROW(group->setChildIndex(stranger.get(), 0), platform::lang::ArgumentError);
    EXPECT_EQ(itemList(), before);
    EXPECT_EQ(itemList(), displayList());
    EXPECT_TRUE(a->hasEventListener("resize"));
    group->removeChild(a.get());
    EXPECT_FALSE(a->hasEventListener("resize"));
}

// Justify widens a from 30 to 50, the width of the widest child, so a resize arrives while the
// group is laying out. If that queued another pass, the group would still be invalid after the
// frame.
TEST_F(LayoutGroupTest, ChildResizeRelaysOutOnlyOutsideTheGroupsOwnPass) {
    auto vertical = std::make_shared<ui::layout::VerticalLayout>();
    vertical->setHorizontalAlign("justify");
    group->setLayout(vertical);
    auto a = control(30, 20), b = control(50, 20);
    group->addChild(a);
    group->addChild(b);
    scene.frame();
    // The pass justified both children (a resize each) without queueing itself again.
    EXPECT_EQ(group->draws, 1);
    EXPECT_EQ(a->width(), 50);
    EXPECT_FALSE(group->isInvalid());
    scene.frame();
    EXPECT_EQ(group->draws, 1); // nothing changed: no pass
    b->setHeight(40);
    EXPECT_TRUE(group->isInvalid("layout"));
    scene.frame();
    EXPECT_EQ(group->draws, 2);
    // 20 for a plus the new 40 for b.
    EXPECT_EQ(group->height(), 60);
}

// The group turns virtual layout off on the layout it is given, and follows that layout's changes
// until another replaces it.
TEST_F(LayoutGroupTest, LayoutsAreMadeRealAndTheirChangesFollowed) {
    auto tiled = std::make_shared<ui::layout::TiledRowsLayout>();
    group->setLayout(tiled);
    EXPECT_FALSE(tiled->useVirtualLayout());
    // Clears what setLayout() marked, so that the setGap() below is what invalidates the group.
    scene.frame();
    tiled->setGap(3);
    EXPECT_TRUE(group->isInvalid("layout"));
    scene.frame();
    group->setLayout(std::make_shared<ui::layout::HorizontalLayout>());
    scene.frame();
    tiled->setGap(4);
    EXPECT_FALSE(group->isInvalid());
}

// With no layout the size reaches the far edges of the children: 10 + 30 wide and 20 + 40 high.
// The 500 x 500 control is not included in layout and adds nothing.
TEST_F(LayoutGroupTest, ManualMeasurement) {
    auto placed = control(30, 40);
    placed->setX(10);
    placed->setY(20);
    auto excluded = control(500, 500);
    excluded->setIncludeInLayout(false);
    group->addChild(placed);
    group->addChild(excluded);
    scene.frame();
    EXPECT_EQ(group->width(), 40);
    EXPECT_EQ(group->height(), 60);
    EXPECT_EQ(placed->x(), 10); // never moved
    group->setWidth(200);
    scene.frame();
    EXPECT_EQ(group->width(), 200);
    auto empty = std::make_shared<TestGroup>();
    scene.stage().addChild(empty);
    // Without children the measured size is 0; the minimum then raises the height alone.
    empty->setMinHeight(5);
    scene.frame();
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->height(), 5);
}

// The 100 x 50 skin outsizes the 20 x 20 child and so sets the group's size, though it has no
// parent.
TEST_F(LayoutGroupTest, BackgroundSkinsAreDrawnByTheGroupNotAsChildren) {
    auto skin = quad(100, 50), disabledSkin = quad(10, 10);
    group->setBackgroundSkin(skin);
    group->setBackgroundDisabledSkin(disabledSkin);
    group->addChild(control(20, 20));
    scene.frame();
    EXPECT_EQ(group->numChildren(), 1);
    EXPECT_EQ(skin->parent(), nullptr);
    EXPECT_EQ(group->width(), 100);
    EXPECT_EQ(group->height(), 50);
    group->setIsEnabled(false);
    scene.frame();
    EXPECT_EQ(group->currentSkin(), disabledSkin);
    EXPECT_EQ(group->width(), 100); // measured from the first skin only
    // This skin is 10 wide by nature and is stretched once it becomes the current one.
    EXPECT_EQ(disabledSkin->width(), 100);
}

// The second size is wider but lower than the first, so a rectangle that only grew would fail
// here.
TEST_F(LayoutGroupTest, ClippingFollowsTheSize) {
    group->setClipContent(true);
    auto child = control(30, 40);
    group->addChild(child);
    scene.frame();
    ASSERT_NE(group->clipRect(), nullptr);
    EXPECT_EQ(group->clipRect()->width, 30);
    EXPECT_EQ(group->clipRect()->height, 40);
    child->setSize(60, 10);
    scene.frame();
    EXPECT_EQ(group->clipRect()->width, 60);
    EXPECT_EQ(group->clipRect()->height, 10);
    group->setClipContent(false);
    scene.frame();
    EXPECT_EQ(group->clipRect(), nullptr);
}

// Empty space inside the group hits nothing without a skin, but hits the group once it has one. A
// disabled group takes the hit itself in place of its child.
TEST_F(LayoutGroupTest, HitTests) {
    auto child = quad(20, 20);
    group->addChild(child);
    group->setWidth(100);
    group->setHeight(100);
    scene.frame();
    const platform::geom::Point onChild(5, 5), onEmpty(50, 50);
    EXPECT_EQ(group->hitTest(onChild, true), child.get());
    EXPECT_EQ(group->hitTest(onEmpty, true), nullptr);
    group->setIsEnabled(false);
    EXPECT_EQ(group->hitTest(onChild, true), group.get());
    group->setIsEnabled(true);
    group->setBackgroundSkin(quad(10, 10));
    scene.frame();
    EXPECT_EQ(group->hitTest(onEmpty, true), group.get());
    EXPECT_EQ(group->hitTest(platform::geom::Point(150, 5), true), nullptr);
}

TEST_F(LayoutGroupTest, DeclaredContentIsAddedAndReplaced) {
    auto first = quad(10, 10), second = quad(20, 20);
    auto content = std::make_shared<std::vector<DisplayObjectPtr>>(std::vector<DisplayObjectPtr>{first});
    group->setMxmlContent(content);
    scene.frame();
    EXPECT_EQ(group->numChildren(), 1);
    group->setMxmlContent(content); // the same array: nothing
    group->setMxmlContent(
        std::make_shared<std::vector<DisplayObjectPtr>>(std::vector<DisplayObjectPtr>{second}));
    // Read before the next frame: the setter itself must let go of the old content.
    EXPECT_EQ(first->parent(), nullptr);
    scene.frame();
    EXPECT_EQ(displayList(), (std::vector<DisplayObject*>{second.get()}));
    EXPECT_EQ(itemList(), displayList());
}

// The test still holds the layout after the disposal, so a listener left on it would go on serving
// a disposed group.
TEST_F(LayoutGroupTest, DisposeDetachesTheLayout) {
    auto horizontal = std::make_shared<ui::layout::HorizontalLayout>();
    group->setLayout(horizontal);
    group->dispose();
    EXPECT_EQ(group->layout(), nullptr);
    EXPECT_FALSE(horizontal->hasEventListener("change"));
}

} // namespace
