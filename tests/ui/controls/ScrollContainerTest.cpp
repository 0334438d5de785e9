// The scroll container's two child lists and its layout view port.
#include "ui/controls/ScrollTestKit.h"

#include "platform/lang/Error.h"
#include "ui/controls/supportClasses/LayoutViewPort.h"
#include "ui/layout/VerticalLayout.h"

#include <gtest/gtest.h>

namespace {

using ui::controls::ScrollContainer;
using ui::controls::supportclasses::LayoutViewPort;
using ui_test::box;

// Gives each test a container of 100 by 100 that is already on the stage, so a frame validates it.
class ScrollContainerTest : public testing::Test {
  protected:
    ScrollContainerTest() {
        container = std::make_shared<ScrollContainer>();
        container->setSize(100, 100);
        scene.stage().addChild(container);
    }

    ui_test::ScrollScene scene;
    std::shared_ptr<ScrollContainer> container;
};

TEST_F(ScrollContainerTest, ContentOperationsReachTheViewPortAndRawOnesTheContainer) {
    auto a = box(10, 10);
    auto b = box(10, 10);
    container->addChild(a);
    container->addChild(b);
    EXPECT_EQ(a->parent(), container->layoutViewPort.get());
    EXPECT_EQ(container->numChildren(), 2);
    EXPECT_EQ(container->getChildAt(1), b);
    // The two lists do not see each other: the view port is not found among the content, nor a
    // content child among the raw children. Both lookups answer -1 instead of throwing.
    EXPECT_EQ(container->getChildIndex(container->layoutViewPort.get()), -1);
    EXPECT_EQ(container->getRawChildIndex(a.get()), -1);
    EXPECT_EQ(container->numRawChildren(), 1); // the view port
    EXPECT_EQ(container->layoutViewPort->layoutItems().size(), 2u);

    // The order becomes b, a, so index 0 is b; removing b leaves only a in the view port and in
    // its layout items.
    container->swapChildren(a.get(), b.get());
    EXPECT_EQ(container->getChildAt(0), b);
    container->removeChild(b.get());
    EXPECT_EQ(container->numChildren(), 1);
    EXPECT_EQ(container->layoutViewPort->layoutItems().size(), 1u);

    // Rendering and hit tests use the real list.
    scene.frame();
    EXPECT_EQ(container->children().front(), container->layoutViewPort);
    EXPECT_EQ(container->hitTest(platform::geom::Point(5, 5), true), a.get());
}

TEST_F(ScrollContainerTest, RawOperations) {
    auto header = box(100, 20);
    container->addRawChild(header);
    auto other = box(5, 5);
    container->addRawChild(other);
    // The view port holds raw index 0, so the first raw child added gets 1.
    EXPECT_EQ(container->getRawChildIndex(header.get()), 1);
    container->addRawChild(header); // already a raw child: moved to the top
    EXPECT_EQ(container->getRawChildIndex(header.get()), 2);
    // Before this the raw order is view port, other, header; the swap puts header at 1 and other
    // at 2.
    container->swapRawChildren(header.get(), other.get());
    EXPECT_EQ(container->getRawChildAt(1), header);

    auto stranger = box(5, 5);
    // Removing a box that is not a raw child gives it back and changes nothing, while swapping one
    // throws. The count of 3 is the view port, header and other.
    EXPECT_EQ(container->removeRawChild(stranger.get()), stranger);
    EXPECT_EQ(container->numRawChildren(), 3);
    try {
        container->swapRawChildren(header.get(), stranger.get());
        FAIL() << "swapped a stranger";
    } catch (const platform::lang::ArgumentError& error) {
        EXPECT_EQ(error.message(), "Not a child of this container");
    }
    EXPECT_TRUE(container->displayListBypassEnabled);
}

TEST_F(ScrollContainerTest, ARefusedRawOperationLeavesTheBypassOn) {
    // The container has one raw child, so both 7 and 9 are out of range. If the throw left the
    // bypass off, the next addChild() would put its box beside the view port instead of inside it.
    EXPECT_THROW(container->addRawChildAt(box(5, 5), 7), platform::lang::RangeError);
    EXPECT_THROW(container->removeRawChildAt(9), platform::lang::RangeError);
    EXPECT_TRUE(container->displayListBypassEnabled);
    auto item = box(5, 5);
    container->addChild(item);
    EXPECT_EQ(item->parent(), container->layoutViewPort.get());

    // With the bypass off, the ordinary calls work on the container's own list. The item added
    // earlier is inside the view port and is not counted.
    container->displayListBypassEnabled = false;
    container->addChild(box(5, 5));
    EXPECT_EQ(container->numChildren(), 2); // the view port and the new child
}

TEST_F(ScrollContainerTest, TheLayoutReachesTheViewPortAtTheNextDraw) {
    auto layout = std::make_shared<ui::layout::VerticalLayout>();
    layout->setUseVirtualLayout(true);
    container->setLayout(layout);
    for (int i = 0; i < 5; ++i)
        container->addChild(box(100, 40));
    scene.frame();
    EXPECT_EQ(container->layoutViewPort->layout(), layout);
    // The test turned virtual layout on; the container turns it off on the layout object it was
    // given.
    EXPECT_FALSE(layout->useVirtualLayout());
    // Four boxes of 40 stand above the fifth: 4 * 40 = 160. The content is 5 * 40 = 200 high and
    // 100 of it is visible, so 100 is left to scroll.
    EXPECT_EQ(container->getChildAt(4)->y(), 160);
    EXPECT_EQ(container->maxVerticalScrollPosition(), 100);
}

TEST_F(ScrollContainerTest, ReplacingTheDeclaredContentDisposesTheOldOnce) {
    auto first = std::make_shared<std::vector<scene::display::DisplayObjectPtr>>(
        std::vector<scene::display::DisplayObjectPtr>{box(10, 10), box(10, 10)});
    container->setMxmlContent(first);
    scene.frame();
    EXPECT_EQ(container->numChildren(), 2);
    // Setting the same list again must not mark the content invalid, or the children in use would
    // be replaced by themselves.
    container->setMxmlContent(first);
    EXPECT_FALSE(container->isInvalid("mxmlContent"));
    // Null takes the children away at once, without waiting for a frame.
    container->setMxmlContent(nullptr);
    EXPECT_EQ(container->numChildren(), 0);
}

TEST(LayoutViewPort, ManualLayoutMeasuresChildrenWhereTheyStand) {
    ui_test::UiScene scene;
    auto viewPort = std::make_shared<LayoutViewPort>();
    auto child = box(50, 30);
    child->setX(-20);
    child->setY(10);
    viewPort->addChild(child);
    viewPort->validate();
    // The child covers x -20 to 30, so the content starts at -20 and is 50 wide. Downwards it
    // covers 10 to 40, but the content still starts at 0, which makes the height 40 and not 30.
    EXPECT_EQ(viewPort->contentX(), -20);
    EXPECT_EQ(viewPort->contentY(), 0);
    EXPECT_EQ(viewPort->width(), 50);
    EXPECT_EQ(viewPort->height(), 40);

    child->setX(0);
    // An explicit visible width of 300 wins over the child's 50.
    viewPort->setVisibleWidth(300);
    viewPort->validate();
    EXPECT_EQ(viewPort->width(), 300);
    EXPECT_EQ(viewPort->visibleWidth(), 300);

    // NAN means not set, so the width is measured again: the child's 50, cut to the maximum of 30.
    viewPort->setVisibleWidth(NAN);
    viewPort->setMaxVisibleWidth(30);
    viewPort->validate();
    EXPECT_EQ(viewPort->width(), 30);
    EXPECT_EQ(viewPort->visibleWidth(), 30);
    EXPECT_EQ(viewPort->verticalScrollStep(), 3);
    // A minimum has no unset state, so NAN is refused here although setVisibleWidth() accepts it.
    EXPECT_THROW(viewPort->setMinVisibleHeight(NAN), platform::lang::ArgumentError);
}

} // namespace
