/*
 * Checks a pop-up bubble that measures itself around content, picks a side of an origin object and
 * points an arrow at it. Some tests drive a bare callout through measuring, static positioning and
 * arrow layout. Others go through Callout::show, which registers it with the pop-up manager, and
 * then feed it frames, touches and native key events. The fixture supplies a 400 x 300 stage, on
 * which the expected coordinates depend. Origins have to be on that stage before they are handed
 * over, and a shown callout needs one frame before an outside touch can close it.
 */
#include "ui/controls/Callout.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Error.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/core/DefaultPopUpManager.h"
#include "ui/core/PopUpManager.h"

#include <gtest/gtest.h>

namespace {

using platform::geom::Point;
using platform::geom::Rectangle;
using scene::events::TouchPhase;
using ui::controls::Callout;
using ui_test::box;

// Clears static state around the tests: the pop-up manager factory before a test, the callout's
// stage padding after it. Both outlive a test, so a leftover value would shift positions or swap
// the manager in the next one.
class CalloutTest : public testing::Test {
  protected:
    // With no factory set, the default manager is used, which the cast to DefaultPopUpManager in
    // the outside-touch test relies on.
    void SetUp() override { ui::core::PopUpManager::popUpManagerFactory = nullptr; }
    void TearDown() override { Callout::setStagePadding(0); }
    // An origin quad on the stage.
    std::shared_ptr<scene::display::Quad> originAt(double x, double y, double w = 20, double h = 10) {
        auto origin = box(w, h);
        origin->setX(x);
        origin->setY(y);
        kit.stage().addChild(origin);
        return origin;
    }
    // False when a listener prevented the key's default action.
    bool nativeKey(uint32_t code) {
        // The event must be cancelable, or preventDefault would leave the dispatch result true and
        // the key tests could not tell a handled key from an ignored one.
        auto event = std::make_shared<platform::events::KeyboardEvent>("keyDown", true, true, 0, code);
        return kit.scene.recording.driver->nativeStage()->dispatchEvent(event);
    }

    ui_test::ButtonScene kit;
};

TEST_F(CalloutTest, MeasuresAroundItsContentPaddingsArrowAndBackground) {
    auto callout = std::make_shared<Callout>();
    callout->setContent(box(100, 50));
    callout->setPadding(10);
    EXPECT_EQ(callout->padding(), 10);
    EXPECT_EQ(callout->paddingLeft(), 10);
    Point size;
    callout->measureWithArrowPosition("top", size);
    // 100 + 10 + 10 wide and 50 + 10 + 10 high.
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(120.0, 70.0));
    callout->setTopArrowSkin(box(30, 15));
    callout->setTopArrowGap(2);
    callout->measureWithArrowPosition("top", size);
    // The top arrow adds its height and gap to the height, 70 + 15 + 2 = 87. Its width of 30 fits
    // within the 120 and changes nothing.
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(120.0, 87.0));
    callout->measureWithArrowPosition("left", size);
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(120.0, 70.0))
        << "a missing left skin adds nothing";

    // Setting a skin and taking it away again leaves its 200 x 100 behind as a lower bound, larger
    // here than the 120 x 70 that the content needs.
    callout->setBackgroundSkin(box(200, 100));
    callout->setBackgroundSkin(nullptr);
    callout->measureWithArrowPosition("bottom", size);
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(200.0, 100.0))
        << "the first background's size stays a minimum";

    // Off the stage nothing limits it; on it, the stage does.
    callout->setContent(box(1000, 50));
    callout->measureWithArrowPosition("bottom", size);
    // 1000 of content plus 20 of padding.
    EXPECT_EQ(size.x, 1020);
    kit.stage().addChild(callout);
    callout->measureWithArrowPosition("bottom", size);
    EXPECT_EQ(size.x, 400);

    // Explicit sizes override the other limits: 900 exceeds the 400 wide stage, and 5 is below
    // both the content and the 100 minimum left by the first background.
    callout->setWidth(900);
    callout->setHeight(5);
    callout->measureWithArrowPosition("bottom", size);
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(900.0, 5.0));

    // Without content: as if it were 0 x 0.
    auto empty = std::make_shared<Callout>();
    empty->setPadding(4);
    empty->measureWithArrowPosition("top", size);
    EXPECT_EQ(std::make_pair(size.x, size.y), std::make_pair(8.0, 8.0));
    empty->validate();
    EXPECT_EQ(empty->width(), 8);
}

TEST_F(CalloutTest, TakesTheFirstSideWithRoomAndAimsTheArrowAtTheOrigin) {
    // Each row gives the requested direction and the origin's rectangle, then the expected
    // position, the arrow's offset from the middle of its edge, and the edge that carries it. The
    // arrow edge is opposite the side taken: a callout below its origin has a "top" arrow.
    struct Case {
        const char* direction;
        Rectangle origin;
        double x, y, offset;
        const char* arrow;
    };
    // Content 100 x 50, no paddings, on a 400 x 300 stage.
    for (const Case& c : {
             Case{"any", {190, 140, 20, 10}, 150, 150, 0, "top"},
             Case{"any", {0, 140, 20, 10}, 0, 150, -40, "top"},
             Case{"any", {190, 260, 20, 10}, 150, 210, 0, "bottom"},
             Case{"", {190, 260, 20, 10}, 150, 210, 0, "bottom"},
             Case{"up", {190, 10, 20, 10}, 150, -40, 0, "bottom"},
             Case{"right", {10, 10, 20, 10}, 30, 0, -10, "left"},
             Case{"left", {300, 100, 20, 10}, 200, 80, 0, "right"},
             Case{"horizontal", {10, 100, 20, 10}, 30, 80, 0, "left"},
             // A stage-tall origin: no room above or below; more on the right.
             Case{"any", {100, 0, 20, 300}, 120, 125, 0, "left"},
         }) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.arrow);
        auto callout = std::make_shared<Callout>();
        callout->setContent(box(100, 50));
        Callout::positionWithSupportedDirections(*callout, c.origin, c.direction);
        EXPECT_EQ(callout->x(), c.x);
        EXPECT_EQ(callout->y(), c.y);
        EXPECT_EQ(callout->arrowOffset(), c.offset);
        EXPECT_EQ(callout->arrowPosition(), c.arrow);
    }
}

TEST_F(CalloutTest, ArrowsStayWithinTheBackgroundLessItsPaddings) {
    auto callout = std::make_shared<Callout>();
    callout->setContent(box(100, 50));
    callout->setPadding(10);
    auto top = box(20, 10), left = box(10, 20);
    callout->setTopArrowSkin(top);
    callout->setLeftArrowSkin(left);
    // Offsets far beyond both ends show the clamping. The background is 120 x 70, so a 20 wide top
    // arrow can run from x = 10 to 120 - 10 - 20 = 90, and a 20 high left arrow from y = 10 to 70
    // - 10 - 20 = 40.
    for (double offset : {-1000.0, 1000.0}) {
        callout->setArrowPosition("top");
        callout->setArrowOffset(offset);
        callout->validate();
        EXPECT_EQ(top->x(), offset < 0 ? 10 : 120 - 10 - 20);
        EXPECT_TRUE(top->visible());
        EXPECT_FALSE(left->visible());
        EXPECT_EQ(top->y(), 0);
        // The arrow's height of 10 pushes the background down, and the padding of 10 comes on top
        // of that.
        EXPECT_EQ(callout->content()->y(), 20);
        // Only the edge changes and the offset stays, so the same extreme value is now clamped
        // along the vertical axis. The next validation also swaps which arrow skin is visible.
        callout->setArrowPosition("left");
        callout->validate();
        EXPECT_EQ(left->y(), offset < 0 ? 10 : 70 - 10 - 20);
        EXPECT_EQ(left->x(), 0);
        EXPECT_EQ(callout->content()->x(), 20);
        EXPECT_FALSE(top->visible());
    }
}

TEST_F(CalloutTest, ShowPlacesItBesideAMovingOriginAndMovesTheArrowEdgeInTheSameDraw) {
    auto origin = originAt(190, 140);
    auto top = box(20, 10), bottom = box(20, 10);
    // The factory adds the arrow skins before the callout is first measured, so their 10 pixels
    // count when a side is chosen. The false makes it non-modal.
    auto callout = Callout::show(box(100, 50), origin, "any", false, [&] {
        auto c = std::make_shared<Callout>();
        c->setTopArrowSkin(top);
        c->setBottomArrowSkin(bottom);
        return c;
    });
    EXPECT_TRUE(ui::core::PopUpManager::isPopUp(callout.get()));
    kit.frame();
    EXPECT_EQ(callout->x(), 150);
    EXPECT_EQ(callout->y(), 150);
    EXPECT_TRUE(top->visible());
    // 50 of content plus the 10 high top arrow.
    EXPECT_EQ(callout->height(), 60);

    // Placed again inside its own validation, down at the bottom: the callout
    // flips above, and the bottom arrow shows in that same draw.
    origin->setY(270);
    // Validating directly, without a frame, proves that the placement happens inside the callout's
    // own validation and not in its frame listener.
    callout->invalidate("size");
    callout->validate();
    EXPECT_EQ(callout->arrowPosition(), "bottom");
    EXPECT_EQ(callout->y(), 270 - 60);
    EXPECT_TRUE(bottom->visible());
    EXPECT_FALSE(top->visible());
    // The bottom arrow starts where the 50 high background ends.
    EXPECT_EQ(bottom->y(), 50);

    // Moving sideways is followed by the frame listener.
    origin->setX(100);
    kit.frame();
    // The origin's middle is now 100 + 10 = 110, less half of the callout's 100.
    EXPECT_EQ(callout->x(), 60);
    // Neither origin was ever added to the stage, so both calls are refused. The failed setOrigin
    // must leave the earlier origin in place.
    EXPECT_THROW(Callout::show(box(1, 1), box(1, 1)), platform::lang::ArgumentError);
    EXPECT_THROW(callout->setOrigin(box(1, 1)), platform::lang::ArgumentError);
    EXPECT_EQ(callout->origin(), origin);
}

TEST_F(CalloutTest, AnOutsideTouchClosesItButNotInItsFirstFrameNorUnderAModalPopUp) {
    auto origin = originAt(190, 140);
    auto content = box(100, 50);
    // Shown with the default arguments, which make it modal; that is why an overlay is expected
    // below.
    auto callout = Callout::show(content, origin);
    test::ListenerSpy spy;
    callout->addEventListener("close", spy.listener("close"));
    // Fetched while the callout is still open, because the manager drops its record on closing and
    // could not be asked afterwards.
    auto overlay = std::dynamic_pointer_cast<ui::core::DefaultPopUpManager>(
                       ui::core::PopUpManager::forSceneDriver(kit.scene.recording.driver.get()))
                       ->overlayOf(callout.get());
    ASSERT_NE(overlay, nullptr);
    // The point 5, 5 lies outside both the origin and the callout, which occupies 150 to 250 by
    // 150 to 200.
    kit.touch(1, TouchPhase::BEGAN, 5, 5);
    kit.touch(1, TouchPhase::ENDED, 5, 5);
    EXPECT_EQ(spy.count("close"), 0u) << "not ready before its first frame";
    kit.frame();
    EXPECT_TRUE(callout->isReadyToClose());

    // A modal pop-up above it keeps it open.
    auto modal = box(10, 10);
    ui::core::PopUpManager::addPopUp(modal);
    kit.touch(2, TouchPhase::BEGAN, 5, 5);
    kit.touch(2, TouchPhase::ENDED, 5, 5);
    EXPECT_EQ(spy.count("close"), 0u);
    ui::core::PopUpManager::removePopUp(modal);

    // Inside it: open.
    kit.touch(3, TouchPhase::BEGAN, callout->x() + 50, callout->y() + 30);
    kit.touch(3, TouchPhase::ENDED, callout->x() + 50, callout->y() + 30);
    EXPECT_EQ(spy.count("close"), 0u);

    // The touch closes it as it begins; no ENDED phase is needed.
    kit.touch(4, TouchPhase::BEGAN, 5, 5);
    EXPECT_EQ(spy.count("close"), 1u);
    EXPECT_EQ(callout->parent(), nullptr);
    EXPECT_EQ(overlay->parent(), nullptr) << "the pop-up manager forgot it";
    EXPECT_FALSE(ui::core::PopUpManager::isPopUp(callout.get()));
    // The test's own pointer keeps the callout object alive, so its state can still be read after
    // disposal.
    EXPECT_EQ(callout->content(), nullptr) << "disposed on its own close";
}

TEST_F(CalloutTest, ClosesOnItsKeysUnlessAnotherListenerPreventedThem) {
    auto origin = originAt(190, 140);
    auto callout = Callout::show(box(100, 50), origin);
    test::ListenerSpy spy;
    callout->addEventListener("close", spy.listener("close"));
    // This code is not among the callout's closing keys, so the event passes with its default
    // action intact.
    EXPECT_TRUE(nativeKey(65));
    // A listener of higher priority prevents Escape first.
    auto preventer = platform::lang::Function::fromLambda(
        [](const platform::events::EventPtr& e) { e->preventDefault(); });
    const auto& native = kit.scene.recording.driver->nativeStage();
    // Priority 5 puts this listener ahead of the callout's. The callout must notice that the
    // default is already prevented and stay open, so that one key press is not handled twice.
    native->addEventListener("keyDown", preventer, false, 5);
    EXPECT_FALSE(nativeKey(Callout::KEY_ESCAPE));
    EXPECT_EQ(spy.count("close"), 0u);
    native->removeEventListener("keyDown", preventer);
    EXPECT_FALSE(nativeKey(Callout::KEY_ESCAPE)) << "the key's default is prevented";
    EXPECT_EQ(spy.count("close"), 1u);
    EXPECT_TRUE(nativeKey(Callout::KEY_ESCAPE)) << "no longer listening";

    auto quiet = Callout::show(box(10, 10), origin);
    // With no key set at all, the callout neither closes nor prevents the key's default action.
    quiet->closeOnKeys.reset();
    EXPECT_TRUE(nativeKey(Callout::KEY_BACK));
    EXPECT_NE(quiet->parent(), nullptr);
}

TEST_F(CalloutTest, ClosesWhenTheOriginLeavesTheStage) {
    auto origin = originAt(190, 140);
    auto content = box(100, 50);
    auto callout = Callout::show(content, origin, "any", false);
    // No frame is run here: leaving the stage closes and disposes the callout at once.
    origin->removeFromParent();
    EXPECT_EQ(callout->parent(), nullptr);
    EXPECT_EQ(callout->origin(), nullptr) << "disposed";
}

TEST_F(CalloutTest, CloseAndDisposeWithAndWithoutContent) {
    auto origin = originAt(190, 140);
    auto content = box(100, 50);
    auto callout = std::make_shared<Callout>();
    callout->setContent(content);
    callout->setOrigin(origin);
    test::ListenerSpy spy;
    callout->addEventListener("close", spy.listener("close"));
    // Without a parent, close does nothing and sends no event, so listeners hear of real closings
    // only.
    callout->close();
    EXPECT_EQ(spy.count("close"), 0u) << "no parent, nothing to close";
    kit.stage().addChild(callout);
    callout->close();
    EXPECT_EQ(spy.count("close"), 1u);
    EXPECT_EQ(callout->content(), content) << "not disposed";

    // Disposing still detaches the content and drops the reference, but leaves the object itself
    // usable by its owner.
    callout->disposeContent = false;
    callout->dispose();
    EXPECT_EQ(content->parent(), nullptr);
    EXPECT_EQ(callout->content(), nullptr);

    auto empty = std::make_shared<Callout>();
    kit.stage().addChild(empty);
    // Closing with disposal has to cope with null content. This callout was put on the stage
    // directly, not by the pop-up manager, and must still be removed.
    empty->close(true);
    EXPECT_EQ(empty->parent(), nullptr);
}

} // namespace
