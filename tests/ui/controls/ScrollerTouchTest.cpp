// Dragging, throwing, elastic edges and the events around them, with scripted
// touches on a manual clock at 100 dots per inch (a 4-unit drag threshold).
#include "ui/controls/ScrollTestKit.h"

#include "platform/utils/Timing.h"
#include "scene/animation/Tween.h"
#include "ui/events/ExclusiveTouch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing::ElementsAre;
using ui_test::OpenScroller;
using ui_test::StubScrollBar;
using ui_test::StubViewPort;

// The view is 100 units high over 400 units of content, so the vertical position runs from 0 to
// 300 and a page is 100 units, while the horizontal axis has nothing to scroll. The distances and
// targets in the tests follow from these sizes.
class ScrollerTouchTest : public testing::Test {
  protected:
    ScrollerTouchTest() {
        scroller = std::make_shared<OpenScroller>();
        viewPort = std::make_shared<StubViewPort>(100, 400);
        scroller->setViewPort(viewPort);
        scroller->setVerticalScrollBarFactory(StubScrollBar::factory());
        scroller->setSize(100, 100);
        scene.stage().addChild(scroller);
        ui_test::spyOnScrollEvents(*scroller, spy);
        // Runs one frame before any touch, so that a test starts from a scroller that has already
        // taken in its sizes.
        scene.frame();
    }

    // A drag from y0 to y1 in steps of `step` units, one move per frame.
    void drag(double y0, double y1, double step) {
        // Sends no ended phase, so the caller chooses the moment of release. drag(90, 30, 10)
        // moves to 80, 70 and on down to 30; a step that does not divide the distance stops short
        // of y1.
        scene.input(0, "began", 50, y0);
        const double direction = y1 > y0 ? 1 : -1;
        // Multiplying by the direction lets one condition serve upward and downward drags.
        for (double y = y0 + direction * step; direction * (y1 - y) >= 0; y += direction * step)
            scene.input(0, "moved", 50, y);
    }
    void settle() { scene.frames(300); }

    ui_test::ScrollScene scene;
    std::shared_ptr<OpenScroller> scroller;
    std::shared_ptr<StubViewPort> viewPort;
    test::ListenerSpy spy;
};

TEST_F(ScrollerTouchTest, DraggingStartsAtTheThresholdWithoutAJump) {
    scene.input(0, "began", 50, 80);
    scene.input(0, "moved", 50, 77); // 0.03 inch
    EXPECT_EQ(spy.count("scrollStart"), 0u);
    scene.input(0, "moved", 50, 76); // 0.04 inch
    EXPECT_THAT(spy.tags(), ElementsAre("beginInteraction", "scrollStart"));
    // Crossing the threshold makes the current point the origin of the drag. The first 4 units are
    // therefore not scrolled, and the move from 76 to 66 gives exactly 10.
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    scene.input(0, "moved", 50, 66);
    EXPECT_EQ(scroller->verticalScrollPosition(), 10);
    EXPECT_EQ(ui::events::ExclusiveTouch::forStage(&scene.stage())->getClaim(0).get(), scroller.get());
}

TEST_F(ScrollerTouchTest, TheThresholdIsMeasuredPerAxis) {
    viewPort->resizeContent(400, 400);
    scene.frame();
    scene.input(0, "began", 50, 50);
    // The diagonal is about 4.24 units, which a combined measure would count as past the threshold
    // of 4; the 3 units on either axis are not enough.
    scene.input(0, "moved", 47, 47); // 0.03 inch on each axis
    EXPECT_EQ(spy.count("scrollStart"), 0u);
    scene.input(0, "ended", 47, 47);
    EXPECT_THAT(spy.tags(), ElementsAre("endInteraction"));
}

TEST_F(ScrollerTouchTest, AnAxisThatCannotScrollNeverDrags) {
    scene.input(0, "began", 50, 50);
    scene.input(0, "moved", 20, 50);
    EXPECT_EQ(spy.count("scrollStart"), 0u);
    // The content is as wide as the view, so 30 units sideways started nothing. The policy "on"
    // lets the axis drag even so, and the touch already down picks this up on its next move.
    scroller->setHorizontalScrollPolicy("on");
    scene.frame();
    scene.input(0, "moved", 10, 50);
    EXPECT_EQ(spy.count("scrollStart"), 1u);
}

TEST_F(ScrollerTouchTest, PullingPastTheTopMovesAThirdAndSpringsBack) {
    drag(10, 114, 4); // 4 to cross the threshold, then 100 past the top
    // The pull is scaled by 0.33, so 100 units past the top give -33.
    EXPECT_NEAR(scroller->verticalScrollPosition(), -33, 1e-9);
    scroller->setHasElasticEdges(false);
    // A changed edge setting shows in the position with the next move, which is why a move follows
    // either switch.
    scene.input(0, "moved", 50, 118);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    scroller->setHasElasticEdges(true);
    scene.input(0, "moved", 50, 114);
    scene.input(0, "ended", 50, 114);
    EXPECT_LT(scroller->verticalScrollPosition(), 0);
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_THAT(spy.tags(),
                ElementsAre("beginInteraction", "scrollStart", "endInteraction", "scrollComplete"));
}

TEST_F(ScrollerTouchTest, AFlickGlidesOnAndStopsWithTheEventsInOrder) {
    drag(90, 30, 10);
    const double released = scroller->verticalScrollPosition();
    scene.input(0, "ended", 50, 30);
    scene.frames(10);
    const double early = scroller->verticalScrollPosition();
    EXPECT_GT(early, released);
    scene.frames(20);
    const double later = scroller->verticalScrollPosition();
    EXPECT_GT(later - early, 0);
    // Compares the average travel per frame of the last 20 frames with that of the first 10.
    EXPECT_LT((later - early) / 20, (early - released) / 10); // it slows down
    settle();
    EXPECT_FALSE(scroller->isScrolling());
    EXPECT_THAT(spy.tags(),
                ElementsAre("beginInteraction", "scrollStart", "endInteraction", "scrollComplete"));
}

TEST_F(ScrollerTouchTest, AOneFrameFlickIsDampedByTheZeroSampleOfTheTouchStart) {
    scene.input(0, "began", 50, 90);
    const int32_t began = platform::utils::getTimer();
    scene.input(0, "moved", 50, 60);
    const int32_t moved = platform::utils::getTimer();
    scene.input(0, "ended", 50, 60);
    ASSERT_TRUE(scroller->_verticalAutoScrollTween);
    // The move weighs 2.33 and the zero sample 1, so about 70 % of the speed is left. If the move
    // took 20 ms, -1.5 would become about -1.05 and the target about 534. This same move crosses
    // the threshold, so the position is still 0 and the target equals the throw distance.
    const double velocity = -30.0 / (moved - began);
    const double weighted = (velocity * 2.33 + 0 * 1) / (2.33 + 1);
    EXPECT_NEAR(scroller->_targetVerticalScrollPosition, (weighted - 0.02) / std::log(0.998), 1e-6);
}

TEST_F(ScrollerTouchTest, ThrowDistancesDifferByDirection) {
    // The 0.02 is subtracted whatever the sign of the velocity: 0.98 / ln(0.998) is about -489.51,
    // and -1.02 / ln(0.998) is about 509.49.
    EXPECT_NEAR(scroller->calculateThrowDistance(1), -489.5, 0.02);
    EXPECT_NEAR(scroller->calculateThrowDistance(-1), 509.5, 0.02);
}

TEST_F(ScrollerTouchTest, ATapOnlyEndsTheInteraction) {
    scene.input(0, "began", 50, 50);
    scene.input(0, "ended", 50, 50);
    EXPECT_THAT(spy.tags(), ElementsAre("endInteraction"));
}

TEST_F(ScrollerTouchTest, LosingTheTouchToAnotherClaimantBeforeDragging) {
    scene.input(0, "began", 50, 50);
    auto other = ui_test::box(10, 10);
    scene.stage().addChild(other);
    ui::events::ExclusiveTouch::forStage(&scene.stage())->claimTouch(0, other.get());
    // These 30 units would start a drag, but the touch already belongs to the other claimant, so
    // the position must stay at 0.
    scene.input(0, "moved", 50, 20);
    scene.input(0, "ended", 50, 20);
    EXPECT_THAT(spy.tags(), ElementsAre("endInteraction"));
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
}

TEST_F(ScrollerTouchTest, CatchingAThrowStopsItAndClaimsAtOnce) {
    drag(90, 30, 10);
    scene.input(0, "ended", 50, 30);
    scene.frames(5);
    spy.clear();
    // A touch that lands during a throw needs no threshold: the tween is gone and the claim is
    // made before any move.
    scene.input(1, "began", 50, 50);
    EXPECT_FALSE(scroller->_verticalAutoScrollTween);
    EXPECT_EQ(ui::events::ExclusiveTouch::forStage(&scene.stage())->getClaim(1).get(), scroller.get());
    const double caught = scroller->verticalScrollPosition();
    scene.frames(5);
    EXPECT_EQ(scroller->verticalScrollPosition(), caught);
    scene.input(1, "ended", 50, 50);
    settle();
    EXPECT_THAT(spy.tags(), ElementsAre("endInteraction", "scrollComplete"));
}

TEST_F(ScrollerTouchTest, AThrowPastTheEndIsCutAndSnapsBack) {
    for (const bool elastic : {true, false}) {
        scroller->setHasElasticEdges(elastic);
        scroller->setVerticalScrollPosition(250);
        scene.frame();
        spy.clear();
        scroller->throwTo(NAN, 500, 1); // 200 past the maximum of 300
        scroller->refreshVerticalAutoScrollTweenEndRatio();
        double furthest = 0;
        for (int i = 0; i < 60; ++i) {
            scene.frame();
            // Keeps the extreme position, because the snap back may already have begun when the
            // loop ends.
            furthest = std::max(furthest, scroller->verticalScrollPosition());
        }
        if (elastic) {
            // Cut at the first update at or past 5 % of the overshoot (10 units).
            EXPECT_GE(furthest, 310);
            // The cut happens on a frame, not exactly at 310, so the limit leaves room for the
            // travel of one update.
            EXPECT_LT(furthest, 325);
        } else {
            EXPECT_EQ(furthest, 300);
        }
        settle();
        EXPECT_EQ(scroller->verticalScrollPosition(), 300);
        EXPECT_THAT(spy.tags(), ElementsAre("scrollStart", "scrollComplete"));
    }
}

// The first drag rests at 30, less than half a page, and snaps back to 0. The second reaches only
// 20, yet its speed is enough to turn the page.
TEST_F(ScrollerTouchTest, PagedThrowsTurnAPageOrSnapToTheNearest) {
    scroller->setSnapToPages(true);
    scene.frame();
    drag(80, 40, 10); // 30 past the threshold, slow at the end
    scene.frames(3);  // the finger rests: no velocity
    scene.input(0, "ended", 50, 40);
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_EQ(scroller->verticalPageIndex(), 0);
    drag(80, 50, 10); // 20 past the threshold and still moving fast
    scene.input(0, "ended", 50, 50);
    // The index changes at the release, before the glide to 100 has run.
    EXPECT_EQ(scroller->verticalPageIndex(), 1);
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 100);
}

TEST_F(ScrollerTouchTest, RemovalMidThrowStopsItInsideTheBounds) {
    drag(10, 114, 4);
    scene.input(0, "ended", 50, 114);
    scene.frame();
    ASSERT_LT(scroller->verticalScrollPosition(), 0);
    spy.clear();
    // Added this late so that the drag itself is not recorded. The removal must report its jump
    // back to 0 once, without a scrollComplete.
    scroller->addEventListener("scroll", spy.listener("scroll"));
    scroller->removeFromParent();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_FALSE(scroller->_verticalAutoScrollTween);
    EXPECT_THAT(spy.tags(), ElementsAre("scroll"));
}

} // namespace
