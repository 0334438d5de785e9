/*
 * Tests the life of a UI control: it collects invalidation flags, is initialised and queued when
 * it joins the stage, and draws when a frame or a direct validate() call processes it. The fixture
 * supplies a scene with a validation queue, and test controls count their draws and run an
 * optional hook inside them. Further tests cover measured and explicit sizes, hit areas and
 * bounds, focus members, style providers, layout data and flattening.
 */
#include "ui/core/UIControl.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/events/UIEventType.h"
#include "ui/layout/ILayoutData.h"
#include "ui/skins/IStyleProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::geom::Point;
using platform::lang::ArgumentError;
using platform::lang::IllegalOperationError;
using testing::ElementsAre;
using ui::core::UIControl;
using ui::events::UIEventType;
using ui_test::TestControl;

// As an explicit size, NaN means that none is set and the measured size counts.
constexpr double CONTROL_NAN = std::numeric_limits<double>::quiet_NaN();

class UIControlTest : public testing::Test {
  protected:
    // The control comes back initialised and queued but not yet drawn; run a frame or validate it
    // for that.
    std::shared_ptr<TestControl> onStage(const std::string& name = "c") {
        auto control = TestControl::make(name, &log);
        scene.stage().addChild(control);
        return control;
    }

    ui_test::UiScene scene;
    std::vector<std::string> log;
    test::ListenerSpy spy;
};

TEST_F(UIControlTest, OffStageFlagsWaitAndJoiningTheStageInitialisesAndQueuesOnce) {
    auto control = TestControl::make("c", &log);
    control->addEventListener(UIEventType::INITIALIZE, spy.listener("initialize"));
    control->addEventListener(UIEventType::CREATION_COMPLETE, spy.listener("creationComplete"));
    // Off the stage the flag is kept, but nothing enters the queue.
    control->invalidate("data");
    EXPECT_FALSE(control->isInitialized());
    EXPECT_EQ(scene.queue()->queuedCount(), 0u);

    scene.stage().addChild(control);
    EXPECT_TRUE(control->isInitialized());
    EXPECT_TRUE(control->isInvalid("anything")); // "all" is raised
    EXPECT_EQ(control->depth(), 1);
    EXPECT_EQ(scene.queue()->queuedCount(), 1u);
    // The control is already waiting, so a further flag does not queue it twice.
    control->invalidate("size");
    EXPECT_EQ(scene.queue()->queuedCount(), 1u);

    scene.frame();
    EXPECT_EQ(control->draws, 1);
    EXPECT_TRUE(control->isCreated());
    EXPECT_FALSE(control->isInvalid());
    EXPECT_THAT(spy.tags(), ElementsAre("initialize", "creationComplete"));
}

TEST_F(UIControlTest, FlagsRaisedDuringDrawSurviveIntoTheNextValidation) {
    auto control = onStage();
    scene.frame();
    // Flags raised inside a draw are held apart from the current ones, which stay readable until
    // it ends. Here "data" is then dropped and "skin" becomes current, so the request is not lost.
    control->onDraw = [](TestControl& c) {
        EXPECT_TRUE(c.isInvalid("data"));
        c.invalidate("skin");
        EXPECT_FALSE(c.isInvalid("skin")); // delayed flags do not count yet
    };
    control->invalidate("data");
    control->validate();
    EXPECT_TRUE(control->isInvalid("skin"));
    EXPECT_FALSE(control->isInvalid("data"));
}

TEST_F(UIControlTest, ControlThatInvalidatesItselfInEveryDrawDrawsTenTimesThenOncePerFrame) {
    auto control = onStage();
    // Each draw asks for another, so without a limit the pass would not end. The first frame stops
    // after ten draws, and later frames add one each.
    control->onDraw = [](TestControl& c) { c.invalidate("data"); };
    scene.frame();
    EXPECT_EQ(control->draws, 10);
    scene.frame();
    EXPECT_EQ(control->draws, 11);
    scene.frame();
    EXPECT_EQ(control->draws, 12);
}

TEST_F(UIControlTest, ValidateInsideItsOwnDrawOnlyRequeuesIt) {
    auto control = onStage();
    int inner = 0;
    control->onDraw = [&](TestControl& c) {
        // draws already includes the running draw, so it is 1 in the first. The second returns
        // here and raises no new flag, which ends the pass.
        if (c.draws > 1) return;
        c.invalidate("data");
        c.validate(); // runs no nested draw
        inner = c.draws;
    };
    scene.frame();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(control->draws, 2); // the re-queued validation ran in the same pass
}

TEST_F(UIControlTest, ThrowingDrawLeavesTheControlReadyToDrawAgain) {
    auto control = onStage();
    control->onDraw = [](TestControl&) { throw ui_test::DrawFailure(); };
    EXPECT_THROW(control->validate(), ui_test::DrawFailure);
    // The failed draw has used up its flags and left the control uncreated, so a new flag is
    // raised below before validating again. The failed draw still counts, hence two draws.
    EXPECT_FALSE(control->isInvalid());
    EXPECT_FALSE(control->isCreated());
    control->onDraw = nullptr;
    control->invalidate("data");
    control->validate();
    EXPECT_EQ(control->draws, 2);
    EXPECT_TRUE(control->isCreated());
}

TEST_F(UIControlTest, DisposedControlNeverDrawsAgain) {
    auto control = onStage();
    control->dispose();
    // Neither a direct call nor the queue may draw a disposed control.
    control->validate();
    scene.frame();
    EXPECT_EQ(control->draws, 0);
}

TEST_F(UIControlTest, InvalidationFlagStoredAsAnOrdinaryName) {
    auto control = TestControl::make("c");
    // Stored directly, "all" is a name like any other and does not make "size" invalid, unlike the
    // state after joining the stage.
    control->setInvalidationFlag("all");
    EXPECT_TRUE(control->isInvalid());
    EXPECT_TRUE(control->isInvalid("all"));
    EXPECT_FALSE(control->isInvalid("size"));
}

TEST_F(UIControlTest, MeasuredSizeIsClampedButAnExplicitSizeIsNot) {
    struct Case {
        double explicitWidth, minWidth, maxWidth, measured, expected;
    };
    // The minimum is tested first and the maximum only if it did not apply. With minimum 100 and
    // maximum 50, a measured 80 is raised to 100 and stays there, while 120 passes the minimum and
    // is cut to 50. An explicit 50 stands despite a minimum of 100.
    const Case cases[] = {
        {CONTROL_NAN, 0, INFINITY, 80, 80}, {CONTROL_NAN, 100, INFINITY, 80, 100},
        {CONTROL_NAN, 0, 50, 80, 50},       {CONTROL_NAN, 100, 50, 80, 100},
        {CONTROL_NAN, 100, 50, 120, 50},    {50, 100, INFINITY, 80, 50},
    };
    for (const Case& c : cases) {
        auto control = TestControl::make("c");
        control->setMinWidth(c.minWidth);
        control->setMaxWidth(c.maxWidth);
        if (!std::isnan(c.explicitWidth)) control->setWidth(c.explicitWidth);
        control->setSizeInternal(c.measured, 10, false);
        EXPECT_EQ(control->width(), c.expected) << c.minWidth << " " << c.maxWidth << " " << c.measured;
    }
}

TEST_F(UIControlTest, SizeChangesDispatchResizeAndNaNClearsTheExplicitSize) {
    auto control = onStage();
    scene.frame();
    control->addEventListener(UIEventType::RESIZE, spy.listener("resize"));
    // Returns whether the size changed; repeating the same size gives false and no event.
    EXPECT_TRUE(control->setSizeInternal(120, 30, false));
    EXPECT_FALSE(control->setSizeInternal(120, 30, false));
    EXPECT_EQ(spy.count("resize"), 1u);

    control->setWidth(120);
    EXPECT_EQ(spy.count("resize"), 1u); // 120 wide already
    // Clearing the explicit width makes it read 0 and raises "size", but dispatches no resize by
    // itself.
    control->setWidth(CONTROL_NAN);
    EXPECT_EQ(control->width(), 0);
    EXPECT_TRUE(control->isInvalid("size"));
    EXPECT_EQ(spy.count("resize"), 1u);

    // Width is the unscaled width times the magnitude of the scale: 100 at -2 gives 200.
    control->setScaleX(-2);
    EXPECT_EQ(control->width(), 0);
    control->setSizeInternal(100, 30, false);
    EXPECT_EQ(control->width(), 200);

    // setSize takes unscaled values: 40 becomes 80 across, while the unscaled height stays 20.
    control->setSize(40, 20);
    EXPECT_EQ(control->width(), 80);
    EXPECT_EQ(control->height(), 20);
}

TEST_F(UIControlTest, NaNSizesAreRefusedBeforeAnythingChanges) {
    auto control = TestControl::make("c");
    control->setSizeInternal(10, 10, false);
    // The height of 5 is valid, but it must not be stored when the width is refused.
    EXPECT_THROW(control->setSizeInternal(CONTROL_NAN, 5, false), ArgumentError);
    EXPECT_EQ(control->height(), 10);
    try {
        control->setMinHeight(CONTROL_NAN);
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "minHeight cannot be NaN");
    }
    EXPECT_EQ(control->minHeight(), 0);
}

TEST_F(UIControlTest, QuickHitAreaGrowsToTheMinimumTouchSizeAroundTheControl) {
    auto control = TestControl::make("c");
    control->setSizeInternal(40, 40, false);
    // The missing 48 are split evenly, so the area reaches from x -24 up to, but not including,
    // 64. No minimum height is set, so y ends before 40.
    control->setMinTouchWidth(88);
    EXPECT_EQ(control->hitTest(Point(-24, 10)), nullptr); // quick hit area off: no children, no hit
    control->setIsQuickHitAreaEnabled(true);
    EXPECT_EQ(control->hitTest(Point(-24, 10)), control.get());
    EXPECT_EQ(control->hitTest(Point(63.9, 10)), control.get());
    EXPECT_EQ(control->hitTest(Point(64, 10)), nullptr);
    EXPECT_EQ(control->hitTest(Point(10, 40)), nullptr);
    control->setTouchable(false);
    // With true the touchable flag is honoured; with false it is ignored.
    EXPECT_EQ(control->hitTest(Point(10, 10), true), nullptr);
    EXPECT_EQ(control->hitTest(Point(10, 10), false), control.get());
}

TEST_F(UIControlTest, BoundsAreTheActualSizeWhateverTheChildren) {
    auto control = onStage();
    // The 500 by 500 child lies beyond the control's size but must not widen its bounds.
    control->addChild(std::make_shared<scene::display::Quad>(500, 500));
    control->setSizeInternal(100, 50, false);
    control->setScaleX(2);
    control->setX(10);
    EXPECT_EQ(control->getBounds(control.get()).toString(),
              platform::geom::Rectangle(0, 0, 100, 50).toString());
    // In stage space the position and scale apply: x 10 and 100 times 2 wide.
    EXPECT_EQ(control->getBounds(&scene.stage()).toString(),
              platform::geom::Rectangle(10, 0, 200, 50).toString());
}

// Adds the focus interface to a test control and nothing else, so differences from a plain one
// come from that interface.
class FocusControl : public TestControl, public ui::core::IFocusDisplayObject {
  public:
    FocusControl() : TestControl("focus") {}
};

TEST_F(UIControlTest, FocusMembersWorkOnlyOnFocusControls) {
    auto plain = TestControl::make("plain");
    EXPECT_THROW(plain->setIsFocusEnabled(false), IllegalOperationError);
    EXPECT_THROW(plain->setFocusIndicatorSkin(nullptr), IllegalOperationError);
    // Reading is allowed on a plain control; it is the setters that throw.
    EXPECT_TRUE(plain->isFocusEnabled());

    auto focus = std::make_shared<FocusControl>();
    focus->setIsFocusEnabled(false);
    EXPECT_FALSE(focus->isFocusEnabled());
    focus->setFocusPadding(3);
    EXPECT_EQ(focus->focusPadding(), 3);
    EXPECT_EQ(focus->focusPaddingLeft(), 3);
    auto skin = std::make_shared<scene::display::Quad>(10, 10);
    focus->setFocusIndicatorSkin(skin);
    // The indicator is made untouchable, so it cannot take touches meant for what lies beneath it.
    EXPECT_FALSE(skin->touchable());
}

class StyledControl : public TestControl {
  public:
    struct Provider : ui::skins::IStyleProvider {
        void applyStyles(UIControl& target) override { target.setMinWidth(42); }
    };
    StyledControl() : TestControl("styled") {}

  protected:
    std::shared_ptr<ui::skins::IStyleProvider> defaultStyleProvider() const override {
        // One provider is shared by all controls of this class and lives until the program ends.
        static auto provider = std::make_shared<Provider>();
        return provider;
    }
};

TEST_F(UIControlTest, TheConcreteClassStyleProviderIsAppliedOnceAtInitialisation) {
    auto control = std::make_shared<StyledControl>();
    ASSERT_NE(control->styleProvider(), nullptr);
    // Joining the stage initialises the control, which applies the minimum width of 42; from then
    // on the provider can no longer be replaced.
    scene.stage().addChild(control);
    EXPECT_EQ(control->minWidth(), 42);
    EXPECT_THROW(control->setStyleProvider(nullptr), IllegalOperationError);

    auto other = std::make_shared<StyledControl>();
    other->setStyleProvider(nullptr); // allowed before initialisation
    scene.stage().addChild(other);
    EXPECT_EQ(other->minWidth(), 0);
}

TEST_F(UIControlTest, LayoutDataChangesReachTheParentAsLayoutDataChange) {
    struct Data : ui::layout::ILayoutData {};
    auto control = TestControl::make("c");
    control->addEventListener(UIEventType::LAYOUT_DATA_CHANGE, spy.listener("layoutDataChange"));
    auto data = std::make_shared<Data>();
    control->setLayoutData(data);
    data->dispatchEventWith(scene::events::Event::CHANGE);
    control->setIncludeInLayout(false);
    control->setLayoutData(nullptr);
    data->dispatchEventWith(scene::events::Event::CHANGE);
    // Four events: setting the data, its own change, leaving the layout and clearing the data. The
    // last dispatch comes from data already detached and is not heard.
    EXPECT_EQ(spy.count("layoutDataChange"), 4u);
}

TEST_F(UIControlTest, FlatteningNeedsAnInitialisedControlOnTheStage) {
    auto control = TestControl::make("c");
    EXPECT_THROW(control->flatten(), IllegalOperationError);
    scene.stage().addChild(control);
    // Flattening validates at once: the draw is counted although no frame has run.
    control->flatten();
    EXPECT_EQ(control->draws, 1);
}

} // namespace
