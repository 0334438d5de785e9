// Queued scrolls, stopping, the timed reveal, bar hover and the mouse wheel.
#include "ui/controls/ScrollTestKit.h"

#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "scene/animation/Tween.h"
#include "scene/core/SceneDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using ui_test::OpenScroller;
using ui_test::StubScrollBar;
using ui_test::StubViewPort;

// Sends a scroller requests, wheel events and touches, and checks the resulting position, the
// order of its events and the bar's alpha. Requests are only stored when made; scene.frame() runs
// the validation that carries them out, and further frames advance any tween. The spy listens from
// before the first frame, so the exact tag lists in the tests also show that setting up sends
// nothing.
class ScrollerRequestsTest : public testing::Test {
  protected:
    ScrollerRequestsTest() {
        scroller = std::make_shared<OpenScroller>();
        // Content 400 high in a window of 100 gives a vertical range of 0 to 300, which the
        // expected positions below rely on.
        viewPort = std::make_shared<StubViewPort>(100, 400);
        scroller->setViewPort(viewPort);
        scroller->setVerticalScrollBarFactory(StubScrollBar::factory());
        scroller->setSize(100, 100);
        scene.stage().addChild(scroller);
        ui_test::spyOnScrollEvents(*scroller, spy);
        scene.frame();
    }

    // Dispatches straight to the native stage, bypassing the touch queue. A delta of 3 stands for
    // one notch, and the stage coordinates, set separately from the local ones, say where the
    // pointer is.
    void wheel(double x, double y, int delta) {
        auto event = std::make_shared<platform::events::MouseEvent>(
            platform::events::MouseEvent::MOUSE_WHEEL, true, false, x, y, false, false, false, false, delta);
        event->setStageX(x);
        event->setStageY(y);
        scene.scene.recording.driver->nativeStage()->dispatchEvent(event);
    }
    scene::display::DisplayObject& verticalBar() const {
        return *dynamic_cast<scene::display::DisplayObject*>(scroller->verticalScrollBarInstance().get());
    }

    ui_test::ScrollScene scene;
    std::shared_ptr<OpenScroller> scroller;
    std::shared_ptr<StubViewPort> viewPort;
    test::ListenerSpy spy;
};

TEST_F(ScrollerRequestsTest, AQueuedPositionWaitsForTheNextValidation) {
    scroller->scrollToPosition(NAN, 150, 0);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_TRUE(scroller->isInvalid("pendingScroll"));
    scene.frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 150);
    // Without a duration the move is made inside that validation, events and all.
    EXPECT_THAT(spy.tags(), ElementsAre("scrollStart", "scrollComplete"));
}

TEST_F(ScrollerRequestsTest, PositionAndPageRequestsReplaceEachOther) {
    scroller->setSnapToPages(true);
    scene.frame();
    scroller->scrollToPosition(0, 250, 0);
    // The later request wins outright: page 1 puts the list at 1 * 100, and nothing of the 250
    // asked for before remains.
    scroller->scrollToPageIndex(-1, 1, 0);
    EXPECT_EQ(scroller->verticalPageIndex(), 1); // before it has happened
    scene.frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 100);
    EXPECT_TRUE(spy.tags().empty()); // a page request without a duration sends no events

    // The same in the other order: page 2 would be 200, but the position of 50 replaces it and is
    // kept although it is not on a page boundary.
    scroller->scrollToPageIndex(-1, 2, 0);
    scroller->scrollToPosition(NAN, 50, 0);
    scene.frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 50);
}

TEST_F(ScrollerRequestsTest, ARequestAlongOneAxisGetsADistanceBasedDuration) {
    scroller->setUseFixedThrowDuration(false);
    scroller->scrollToPosition(NAN, 200);
    scene.frame();
    ASSERT_TRUE(scroller->_verticalAutoScrollTween);
    // For 200 units the logarithms come to about 1471 milliseconds; dividing by 1000 gives the
    // 1.47 seconds the tween should last.
    const double expected = std::log(0.02 / std::abs(200 * std::log(0.998) + 0.02)) / std::log(0.998) / 1000;
    EXPECT_NEAR(scroller->_verticalAutoScrollTween->totalTime(), expected, 1e-9);
    EXPECT_GT(expected, 1);
}

TEST_F(ScrollerRequestsTest, StoppingLeavesTheScrollInProgress) {
    scroller->scrollToPosition(NAN, 300, 1);
    scene.frames(10);
    scroller->stopScrolling();
    const double stopped = scroller->verticalScrollPosition();
    // The scroll was to last one second, so a tween still alive would reach 300 within these 100
    // frames.
    scene.frames(100);
    EXPECT_EQ(scroller->verticalScrollPosition(), stopped);
    EXPECT_TRUE(scroller->isScrolling());
    EXPECT_THAT(spy.tags(), ElementsAre("scrollStart"));
}

TEST_F(ScrollerRequestsTest, TheWheelScrollsThreeStepsPerNotchOverTheWindowOnly) {
    scroller->setVerticalMouseWheelScrollStep(20);
    scroller->setVerticalScrollPosition(200);
    scene.frame();
    // Three steps of 20 make 60 a notch, so 200 becomes 140. The next call is ten notches down,
    // 600 in all, which stops at the maximum of 300.
    wheel(50, 50, 3); // one notch up
    scene.frames(30);
    EXPECT_EQ(scroller->verticalScrollPosition(), 140);
    wheel(50, 50, -30); // far down: clamped to the end
    scene.frames(30);
    EXPECT_EQ(scroller->verticalScrollPosition(), 300);

    wheel(150, 50, 3); // beside the scroller
    auto cover = ui_test::box(20, 20);
    cover->setX(40);
    cover->setY(40);
    scene.stage().addChild(cover); // stacked above it
    // The cover spans 40 to 60 both ways, so it is on top at (50, 50). If this event or the one
    // beside the scroller took effect, the position would drop below 300.
    wheel(50, 50, 3);
    scene.frames(30);
    EXPECT_EQ(scroller->verticalScrollPosition(), 300);
}

TEST_F(ScrollerRequestsTest, TheWheelDoesNothingWithoutAVerticalRange) {
    viewPort->resizeContent(100, 50);
    scene.frame();
    wheel(50, 50, -3);
    scene.frames(30);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(ScrollerRequestsTest, HoveringAFloatingBarShowsItAndLeavingFadesIt) {
    scroller->setInteractionMode("touchAndScrollBars");
    scene.frame();
    ASSERT_EQ(verticalBar().alpha(), 0);
    // The bar is 12 thick at the right edge, from 88 to 100, so 94 is its middle.
    scene.input(0, "hover", 94, 50);
    EXPECT_EQ(verticalBar().alpha(), 1);
    scene.input(0, "hover", 50, 50);
    scene.frames(20);
    EXPECT_EQ(verticalBar().alpha(), 0);

    // A press on the bar released off it fades it at the release.
    scene.input(0, "hover", 94, 50);
    scene.input(0, "began", 94, 50);
    // The finger leaves the bar while still down. The bar has to stay shown until the touch ends,
    // and only then fade.
    scene.input(0, "moved", 40, 50);
    EXPECT_EQ(verticalBar().alpha(), 1);
    scene.input(0, "ended", 40, 50);
    scene.frames(20);
    EXPECT_EQ(verticalBar().alpha(), 0);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0); // the bar's touch is not a drag
}

TEST_F(ScrollerRequestsTest, RevealingTheBarsShowsThemForASecond) {
    scroller->revealScrollBars();
    scene.frame();
    EXPECT_EQ(verticalBar().alpha(), 1);
    // With the frame before, this makes 56 frames, just under a second. Twenty more pass the
    // second and leave time for the fade.
    scene.frames(55);
    EXPECT_EQ(verticalBar().alpha(), 1);
    scene.frames(20);
    EXPECT_EQ(verticalBar().alpha(), 0);
}

} // namespace
