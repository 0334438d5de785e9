// The scroller's drawing: bounds, fixed bars, pages, clamping, bar values and
// clipping, on stand-in view ports and bars.
#include "ui/controls/ScrollTestKit.h"

#include "platform/lang/Error.h"
#include "scene/animation/Tween.h"

#include <gtest/gtest.h>

namespace {

using ui_test::OpenScroller;
using ui_test::StubScrollBar;
using ui_test::StubViewPort;

// Checks how a scroller measures its view port, reserves room for bars, counts pages, limits
// positions and passes values on to bars and clip. Each test but the first gets its scroller from
// make(), changes properties, and lets a frame or a direct validate() apply them before it reads
// the results. The stubs simply store what the scroller writes, so their fields can be compared
// with hand-worked numbers. With the default window of 100, the maximum position is the content
// size less 100 as long as no fixed bar or padding takes space.
class ScrollerTest : public testing::Test {
  protected:
    // Replaces the fixture's viewPort at every call, so that member belongs to the scroller made
    // last. The frame at the end validates once, so bars exist and offsets are set when the caller
    // gets the scroller.
    std::shared_ptr<OpenScroller> make(double contentWidth, double contentHeight, double width = 100,
                                       double height = 100) {
        auto scroller = std::make_shared<OpenScroller>();
        viewPort = std::make_shared<StubViewPort>(contentWidth, contentHeight);
        scroller->setViewPort(viewPort);
        scroller->setHorizontalScrollBarFactory(StubScrollBar::factory());
        scroller->setVerticalScrollBarFactory(StubScrollBar::factory());
        scroller->setSize(width, height);
        scene.stage().addChild(scroller);
        scroller->addEventListener("scroll", spy.listener("scroll"));
        scene.frame();
        return scroller;
    }

    ui_test::ScrollScene scene;
    std::shared_ptr<StubViewPort> viewPort;
    test::ListenerSpy spy;
};

TEST_F(ScrollerTest, ValidatingWithoutAViewPortRaisesAClearError) {
    auto scroller = std::make_shared<OpenScroller>();
    try {
        // Validated directly and not through a frame, so the error arrives in this try block.
        scroller->validate();
        FAIL() << "validated without a view port";
    } catch (const platform::lang::IllegalOperationError& error) {
        EXPECT_EQ(error.message(), ui::controls::Scroller::NO_VIEW_PORT_ERROR);
    }
}

TEST_F(ScrollerTest, TheBoundsLoopEndsAfterTheTenthPassOfAGrowingViewPort) {
    auto scroller = make(100, 200);
    // Set only after make() has settled the layout. From here each draw of the view port makes it
    // one unit taller, so its bounds never come to rest by themselves.
    viewPort->growth = 1;
    const int before = viewPort->draws;
    scroller->invalidate("size");
    scroller->validate();
    EXPECT_EQ(viewPort->draws - before, 10);
    // Stopping at the limit still has to clear the flags, although the content has grown in the
    // last pass too.
    EXPECT_FALSE(scroller->isInvalid());
}

TEST_F(ScrollerTest, FixedBarsAreReservedInBothOrders) {
    struct Case {
        double contentWidth, contentHeight;
    };
    // Wider than the window, and the horizontal bar makes it too short; taller,
    // and the vertical bar makes it too narrow.
    for (const Case c : {Case{110, 95}, Case{95, 110}}) {
        auto scroller = make(c.contentWidth, c.contentHeight);
        // A bar takes 12 of the 100 and leaves 88. For 110 by 95 the horizontal bar comes first,
        // and 95 no longer fits in 88; 95 by 110 is the same with the axes swapped.
        scroller->setScrollBarDisplayMode("fixed");
        scene.frame();
        EXPECT_TRUE(scroller->_hasHorizontalScrollBar) << c.contentWidth;
        EXPECT_TRUE(scroller->_hasVerticalScrollBar) << c.contentWidth;
        EXPECT_EQ(scroller->_bottomViewPortOffset, StubScrollBar::THICKNESS);
        EXPECT_EQ(scroller->_rightViewPortOffset, StubScrollBar::THICKNESS);
        EXPECT_EQ(viewPort->visibleWidth(), 100 - StubScrollBar::THICKNESS);
        // Takes this scroller off the shared stage before the next case adds its own.
        scroller->removeFromParent(true);
    }
}

TEST_F(ScrollerTest, AFixedLeftBarTakesTheLeftEdgeAndAFloatingOneStaysInside) {
    auto scroller = make(100, 300);
    scroller->setPaddingLeft(5);
    scroller->setVerticalScrollBarPosition("left");
    scroller->setScrollBarDisplayMode("fixed");
    scene.frame();
    auto* bar = dynamic_cast<scene::display::DisplayObject*>(scroller->verticalScrollBarInstance().get());
    // The padding comes first and the bar inside it: the bar starts at 5 and the content at 5 + 12
    // = 17.
    EXPECT_EQ(scroller->_leftViewPortOffset, 5 + StubScrollBar::THICKNESS);
    EXPECT_EQ(bar->x(), 5);
    scroller->setScrollBarDisplayMode("float");
    scene.frame();
    // A floating bar reserves nothing, so the content moves back to the padding and lies under the
    // bar, which stays where it was.
    EXPECT_EQ(scroller->_leftViewPortOffset, 5);
    EXPECT_EQ(bar->x(), 5);
}

TEST_F(ScrollerTest, PageCountsAndIndices) {
    auto scroller = make(100, 350); // pages of 100, maximum 250
    scroller->setSnapToPages(true);
    scene.frame();
    // 350 / 100 is 3.5, and the half page at the end counts as a page of its own.
    EXPECT_EQ(scroller->verticalPageCount(), 4);
    struct Case {
        double position;
        int page;
    };
    // Within the range the index is rounded down, so 199 is still page 1. The maximum of 250 is
    // page 3 although 250 / 100 is 2.5, and positions pulled past either end keep the first or
    // last page.
    for (const Case c : {Case{0, 0}, Case{199, 1}, Case{250, 3}, Case{-30, 0}, Case{280, 3}}) {
        scroller->setVerticalScrollPosition(c.position);
        scroller->validate();
        EXPECT_EQ(scroller->verticalPageIndex(), c.page) << c.position;
    }
    // Without snapping there is a single page with index 0, whatever the position.
    scroller->setSnapToPages(false);
    scroller->setVerticalScrollPosition(120);
    scroller->validate();
    EXPECT_EQ(scroller->verticalPageCount(), 1);
    EXPECT_EQ(scroller->verticalPageIndex(), 0);
}

TEST_F(ScrollerTest, AnEmptyViewPortGivesTheBarsAPageOfZero) {
    auto scroller = make(0, 0);
    auto* bar = static_cast<StubScrollBar*>(scroller->verticalScrollBarInstance().get());
    // Scaling the range by window over content, as for a filled view port, would be 0 * 100 / 0
    // here, which is NaN; the bar must get a plain 0.
    EXPECT_EQ(bar->pageValue, 0);
    EXPECT_EQ(bar->max, 0);
}

TEST_F(ScrollerTest, AShrinkingMaximumClampsOnlyWhileNoFingerIsDown) {
    auto scroller = make(100, 300);
    scroller->setVerticalScrollPosition(200);
    scene.frame();
    // Drops the event of the move to 200, so that the count below comes from the clamping alone.
    spy.clear();
    viewPort->resizeContent(100, 150);
    scene.frame();
    // Content of 150 in a window of 100 leaves a maximum of 50, and the position is brought down
    // to it.
    EXPECT_EQ(scroller->verticalScrollPosition(), 50);
    EXPECT_GE(spy.count("scroll"), 1u);

    viewPort->resizeContent(100, 300);
    scene.frame();
    scroller->setVerticalScrollPosition(200);
    scene.frame();
    // The touch is not ended, so the finger is still down when the content shrinks and 200 stays,
    // far beyond the new maximum of 50.
    scene.input(0, "began", 50, 50);
    viewPort->resizeContent(100, 150);
    scene.frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 200);
}

TEST_F(ScrollerTest, AMaximumThatShrinksBelowAThrowsTargetMovesTheTarget) {
    auto scroller = make(100, 500); // maximum 400
    scroller->throwTo(NAN, 380, 1);
    scene.frames(30);
    ASSERT_TRUE(scroller->_verticalAutoScrollTween);
    // Halfway through the one-second throw. The replacement tween should last only for the time
    // left, not start a full second again.
    const double remaining =
        scroller->_verticalAutoScrollTween->totalTime() - scroller->_verticalAutoScrollTween->currentTime();
    viewPort->resizeContent(100, 400); // maximum 300: the target moves down by 100
    scene.frame();
    ASSERT_TRUE(scroller->_verticalAutoScrollTween);
    // 380 was 20 short of the old maximum of 400, and 280 is 20 short of the new one of 300.
    EXPECT_EQ(scroller->_targetVerticalScrollPosition, 280);
    // The tolerance is two frames, as the clock moves on between reading the time left and
    // replacing the tween.
    EXPECT_NEAR(scroller->_verticalAutoScrollTween->totalTime(), remaining, 1.0 / 30);
    scene.frames(90);
    EXPECT_EQ(scroller->verticalScrollPosition(), 280);
}

TEST_F(ScrollerTest, PositionSettersRefuseNaNAndRoundWhenSnapping) {
    auto scroller = make(100, 300);
    EXPECT_THROW(scroller->setVerticalScrollPosition(NAN), platform::lang::ArgumentError);
    try {
        scroller->setHorizontalScrollPosition(NAN);
    } catch (const platform::lang::ArgumentError& error) {
        EXPECT_EQ(error.message(), "horizontalScrollPosition cannot be NaN.");
    }
    // The refused values must leave no trace: neither setter may have marked the scroller for a
    // scroll update.
    EXPECT_FALSE(scroller->isInvalid("scroll"));
    scroller->setSnapScrollPositionsToPixels(true);
    scroller->setVerticalScrollPosition(10.5);
    EXPECT_EQ(scroller->verticalScrollPosition(), 11);
    // Halves round upwards on both sides of zero, so 10.5 becomes 11 but -10.5 becomes -10;
    // rounding away from zero would give -11.
    scroller->setVerticalScrollPosition(-10.5);
    EXPECT_EQ(scroller->verticalScrollPosition(), -10);
}

TEST_F(ScrollerTest, TheViewPortGetsItsWindowAndIsClippedToIt) {
    auto scroller = make(400, 400, 300, 200);
    scroller->setPadding(10);
    scroller->setVerticalScrollPosition(30);
    scene.frame();
    EXPECT_EQ(viewPort->visibleWidth(), 280);
    EXPECT_EQ(viewPort->visibleHeight(), 180);
    EXPECT_EQ(viewPort->x(), 10);
    // Scrolling moves the view port itself: 30 down the content puts it 30 higher, at -20.
    EXPECT_EQ(viewPort->y(), 10 - 30);
    const platform::geom::Rectangle* clip = viewPort->clipRect();
    ASSERT_NE(clip, nullptr);
    // The clip is in the view port's own coordinates, so it moves down by the 30 the view port
    // moved up, and the visible window stays at 10 on the scroller.
    EXPECT_TRUE(clip->equals(platform::geom::Rectangle(0, 30, 280, 180))) << clip->toString();
    auto* bar = static_cast<StubScrollBar*>(scroller->verticalScrollBarInstance().get());
    EXPECT_EQ(bar->max, 400 - 180);
    EXPECT_EQ(bar->val, 30);
    // The page is the range scaled by the visible share of the content: 220 * 180 / 400 = 99.
    EXPECT_EQ(bar->pageValue, (400 - 180) * 180.0 / 400);
}

TEST_F(ScrollerTest, FloatingBarsAreHiddenAfterEveryStylesRefresh) {
    auto scroller = make(100, 300);
    auto* bar = dynamic_cast<scene::display::DisplayObject*>(scroller->verticalScrollBarInstance().get());
    EXPECT_EQ(bar->alpha(), 0);
    // Invisible is not enough: in the default mode the bar also has to let touches through to the
    // content. Only the mode set next makes it touchable.
    EXPECT_FALSE(bar->touchable());
    scroller->setInteractionMode("touchAndScrollBars");
    scene.frame();
    EXPECT_TRUE(bar->touchable());
    // The bar lies inside the window's right edge.
    EXPECT_EQ(bar->x(), 100 - StubScrollBar::THICKNESS);
}

TEST_F(ScrollerTest, ATouchOnAnEmptyPartOfTheWindowLandsOnTheScroller) {
    auto scroller = make(50, 50);
    // The content covers 50 by 50, so (80, 80) misses the view port but is inside the 100 by 100
    // scroller, which must answer itself for a drag to start there.
    EXPECT_EQ(scroller->hitTest(platform::geom::Point(80, 80), true), scroller.get());
    scroller->setVisible(false);
    EXPECT_EQ(scroller->hitTest(platform::geom::Point(80, 80), true), nullptr);
}

} // namespace
