/*
 * Drives a toggle switch with touches, keys and setters, and checks its selection, "change" events
 * and layout. Input and setters change the selection at once; validate() then places the thumb or
 * starts the tween, and frames move the thumb along. Tests therefore validate before they look at
 * the tween or the resting position. A finger and a held key share the one touchPointID, which is
 * -1 when nothing holds the switch.
 */
#include "ui/controls/ToggleSwitch.h"

#include "scene/events/KeyboardEvent.h"
#include "ui/controls/ButtonTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using scene::events::TouchPhase;
using ui::controls::Button;
using ui::controls::ToggleSwitch;
using ui_test::box;

// Returns a factory without arguments that builds a new button on each call. The sizes are
// captured by value, since the factory is called after this function has returned.
platform::lang::FunctionPtr buttonOfSize(double width, double height) {
    return Function::make(0, [width, height](auto) {
        auto button = std::make_shared<Button>();
        button->setDefaultSkin(box(width, height));
        return Value(button);
    });
}

// A switch at (10, 10) on a stage: a 100 x 30 on-track, an 80 x 20 off-track and a
// 30 x 30 thumb, so in "single" layout the thumb travels 70 units.
class SwitchTest : public testing::Test {
  protected:
    // Ends with a validated switch that is off, with its thumb at 0. As the switch sits at (10,
    // 10), stage x 20 is x 10 inside it: on the thumb when off (0 to 30), but not when on (70 to
    // 100).
    void SetUp() override {
        toggle->setLabelFactory(ui_test::FixedTextRenderer::factory());
        toggle->setOnTrackFactory(buttonOfSize(100, 30));
        toggle->setOffTrackFactory(buttonOfSize(80, 20));
        toggle->setThumbFactory(buttonOfSize(30, 30));
        toggle->setX(10);
        toggle->setY(10);
        kit.stage().addChild(toggle);
        toggle->addEventListener("change", spy.listener("change"));
        toggle->validate();
    }
    // Measured inside the switch, so the offset of 10 on the stage doesn't count.
    double thumbX() const { return toggle->thumbButton()->x(); }
    void key(std::string_view type, uint32_t code) {
        kit.stage().dispatchEvent(std::make_shared<scene::events::KeyboardEvent>(type, 0, code));
    }
    // Frames until the selection tween is done.
    void settle() {
        // The limit keeps a tween that never ends from hanging the test; the position check after
        // it fails instead.
        for (int i = 0; i < 30 && toggle->toggleTween(); ++i)
            kit.frame();
    }

    ui_test::ButtonScene kit;
    std::shared_ptr<ToggleSwitch> toggle = std::make_shared<ToggleSwitch>();
    test::ListenerSpy spy;
};

TEST_F(SwitchTest, ATapReleasedOnTheSwitchFlipsItWithASlideAndOffItNothing) {
    EXPECT_EQ(toggle->width(), 100);
    EXPECT_EQ(thumbX(), 0);
    // On the track, away from the thumb.
    kit.touch(1, TouchPhase::BEGAN, 90, 20);
    // Stage x 90 is 80 inside the switch, beyond the resting thumb but within the 100-wide track.
    kit.touch(1, TouchPhase::ENDED, 90, 20);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(spy.count("change"), 1u);
    toggle->validate();
    // The tween exists after validate(), but no frame has passed, so the thumb hasn't moved yet.
    ASSERT_NE(toggle->toggleTween(), nullptr);
    EXPECT_EQ(thumbX(), 0);
    settle();
    EXPECT_EQ(thumbX(), 70);

    // A press on the thumb that moves under one unit is a tap too.
    kit.touch(2, TouchPhase::BEGAN, 90, 20);
    // The thumb now covers stage x 80 to 110. Taken as a drag, this would end at the far right and
    // leave the switch on, so turning off proves that it counted as a tap.
    kit.touch(2, TouchPhase::MOVED, 90.5, 20);
    kit.touch(2, TouchPhase::ENDED, 90.5, 20);
    EXPECT_FALSE(toggle->isSelected());

    // Released outside: nothing.
    kit.touch(3, TouchPhase::BEGAN, 20, 20);
    kit.touch(3, TouchPhase::ENDED, 300, 200);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(spy.count("change"), 2u);
}

TEST_F(SwitchTest, ADragDecidesByTheThumbsPlaceAtReleaseStrictlyPastTheMiddle) {
    struct Case {
        double move;
        bool on;
    };
    // The middle of the 70-unit travel is 35: exactly there is off.
    for (Case c : {Case{36, true}, Case{35, false}, Case{80, true}, Case{3, false}}) {
        SCOPED_TRACE(c.move);
        // Each row needs the thumb back at 0, where the press at stage x 20 lands on it. The
        // events are cleared afterwards, because this reset may itself send a "change".
        toggle->setIsSelected(false);
        toggle->validate();
        spy.clear();
        kit.touch(1, TouchPhase::BEGAN, 20, 20);
        kit.touch(1, TouchPhase::MOVED, 20 + c.move, 20);
        // The thumb follows the finger but stops at the end of its travel: a move of 80 gives 70.
        EXPECT_EQ(thumbX(), std::min(c.move, 70.0));
        EXPECT_FALSE(toggle->isSelected()) << "no change before the release";
        kit.touch(1, TouchPhase::ENDED, 20 + c.move, 20);
        EXPECT_EQ(toggle->isSelected(), c.on);
        EXPECT_EQ(spy.count("change"), c.on ? 1u : 0u);
        toggle->validate();
        // With a move of 80 the thumb is already at 70 on release, and a tween is still expected.
        if (c.on) {
            // It slides on from where it was let go.
            EXPECT_NE(toggle->toggleTween(), nullptr);
            settle();
            EXPECT_EQ(thumbX(), 70);
        } else {
            // Ending in the state it started in: back to the end at once.
            EXPECT_EQ(toggle->toggleTween(), nullptr);
            EXPECT_EQ(thumbX(), 0);
        }
        EXPECT_EQ(toggle->touchPointID(), -1);
    }
}

TEST_F(SwitchTest, RemovalFromTheStageAbandonsADrag) {
    kit.touch(1, TouchPhase::BEGAN, 20, 20);
    kit.touch(1, TouchPhase::MOVED, 60, 20);
    EXPECT_EQ(toggle->touchPointID(), 1);
    toggle->removeFromParent();
    // No ENDED touch arrives here; removal alone has to free the id.
    EXPECT_EQ(toggle->touchPointID(), -1);
}

TEST_F(SwitchTest, SpaceFlipsOnReleaseWhileFocusedAndEscapeCancels) {
    auto manager = std::make_shared<ui_test::StandInFocusManager>();
    key("keyDown", 32);
    key("keyUp", 32);
    EXPECT_FALSE(toggle->isSelected()) << "no keys without focus";

    toggle->setFocusManager(manager);
    manager->setFocus(toggle);
    key("keyDown", 32);
    // A held space bar takes the same slot as a finger, under an id of its own.
    EXPECT_EQ(toggle->touchPointID(), ToggleSwitch::KEY_HOLD_ID);
    EXPECT_FALSE(toggle->isSelected());
    key("keyUp", 32);
    EXPECT_TRUE(toggle->isSelected());
    toggle->validate();
    settle();

    key("keyDown", 32);
    // Escape ends the hold, so the keyUp that follows finds nothing to complete.
    key("keyDown", 27);
    key("keyUp", 32);
    EXPECT_TRUE(toggle->isSelected()) << "escape cancelled";

    // A finger on the thumb keeps space from taking over.
    kit.touch(4, TouchPhase::BEGAN, 85, 20);
    key("keyDown", 32);
    EXPECT_EQ(toggle->touchPointID(), 4);

    // Losing the focus stops the keys but not the finger: touch 4 still ends as a tap, and the
    // space after it does nothing.
    manager->setFocus(nullptr);
    kit.touch(4, TouchPhase::ENDED, 85, 20);
    key("keyDown", 32);
    key("keyUp", 32);
    EXPECT_EQ(spy.count("change"), 2u) << "one for the key, one for the tap";
}

TEST_F(SwitchTest, PlainAssignmentCancelsAnAnimationRequest) {
    toggle->setSelectionWithAnimation(true);
    toggle->setIsSelected(true); // the same value, but the request is dropped
    toggle->validate();
    EXPECT_EQ(toggle->toggleTween(), nullptr);
    EXPECT_EQ(thumbX(), 70);
    spy.clear();
    // The switch is already on, so asking for the same value with animation must neither
    // invalidate it nor send an event.
    toggle->setSelectionWithAnimation(true);
    EXPECT_FALSE(toggle->isInvalid());
    EXPECT_EQ(spy.count("change"), 0u);
}

TEST_F(SwitchTest, TracksFollowTheThumbInBothModesAndLabelsShowThroughTheirWindows) {
    // "ON" and "OFF" measure 30 and 45 by 20 with the fixed renderer.
    struct Case {
        // NAN as offTrackX means that no off-track may exist. In "onOff" mode the tracks meet at
        // the thumb's centre: 0 + 15 = 15 when off, 65 + 15 = 80 when on.
        const char* mode;
        bool selected;
        double width, height, onTrackWidth, offTrackX;
    };
    for (Case c : {Case{"single", false, 100, 30, 100, NAN}, Case{"single", true, 100, 30, 100, NAN},
                   Case{"onOff", false, 95, 30, 15, 15}, Case{"onOff", true, 95, 30, 80, 80}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.selected ? " on" : " off"));
        toggle->setTrackLayoutMode(c.mode);
        toggle->setIsSelected(c.selected);
        toggle->validate();
        EXPECT_EQ(toggle->width(), c.width);
        EXPECT_EQ(toggle->height(), c.height);
        EXPECT_EQ(toggle->onTrackButton()->width(), c.onTrackWidth);
        EXPECT_EQ(toggle->onTrackButton()->height(), 30);
        if (std::isnan(c.offTrackX)) {
            EXPECT_EQ(toggle->offTrackButton(), nullptr);
        } else {
            ASSERT_NE(toggle->offTrackButton(), nullptr);
            EXPECT_EQ(toggle->offTrackButton()->x(), c.offTrackX);
            EXPECT_EQ(toggle->offTrackButton()->width(), c.width - c.offTrackX);
        }
        // The window is the width left beside the 30-wide thumb, 70 or 65, and t is the thumb's
        // position in it.
        const double window = c.width - 30;
        const double t = c.selected ? window : 0;
        const auto* onClip = toggle->onLabelControl()->clipRect();
        const auto* offClip = toggle->offLabelControl()->clipRect();
        ASSERT_NE(onClip, nullptr);
        EXPECT_EQ(onClip->width, window);
        EXPECT_EQ(onClip->height, 20);
        // For "single" and on this is 70 - 70 - 20 = -20, so the label sits at 20, centred in the
        // window. When off it is 50, and the label at -50 lies wholly left of the window.
        EXPECT_EQ(onClip->x, window - t - (window - 30) / 2);
        EXPECT_EQ(toggle->onLabelControl()->x(), -onClip->x);
        EXPECT_EQ(offClip->x, -t - (window - 45) / 2);
        // The off label's window begins 30 from the left. For "single" and off, the clip starts at
        // -12.5 and the label at 42.5; when on, the label moves to 112.5, beyond the right edge.
        EXPECT_EQ(toggle->offLabelControl()->x(), c.width - window - offClip->x);
        // Baseline alignment: (30 - 15) / 2.
        EXPECT_EQ(toggle->onLabelControl()->y(), 7.5);
    }
    // Middle alignment uses the label's height instead: (30 - 20) / 2 = 5.
    toggle->setLabelAlign("middle");
    toggle->validate();
    EXPECT_EQ(toggle->onLabelControl()->y(), 5);
}

TEST_F(SwitchTest, DuringTheSlideTheTrackBoundaryStaysUnderTheThumbsCentre) {
    toggle->setTrackLayoutMode("onOff");
    toggle->validate();
    toggle->setSelectionWithAnimation(true);
    toggle->validate();
    // One frame leaves the thumb between its ends, 0 and 95 - 30 = 65; half the thumb's width, 15,
    // then gives the boundary.
    kit.frame();
    const double x = thumbX();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 65);
    EXPECT_EQ(toggle->onTrackButton()->width(), x + 15);
    EXPECT_EQ(toggle->offTrackButton()->x(), x + 15);
}

TEST_F(SwitchTest, NaturalTrackSizesAreMeasuredOnce) {
    // SetUp has already measured the 100 x 30 track, and those sizes stay in force for its larger
    // replacement.
    toggle->setOnTrackFactory(buttonOfSize(200, 60));
    toggle->validate();
    EXPECT_EQ(toggle->width(), 100);
    EXPECT_EQ(toggle->height(), 30);
    EXPECT_EQ(toggle->onTrackButton()->width(), 100) << "the new track is stretched to the switch";
}

TEST_F(SwitchTest, HiddenThumbHidesTheLabelsAndNullTextsAreEmpty) {
    toggle->setShowThumb(false);
    toggle->setOnText(std::nullopt);
    toggle->validate();
    EXPECT_EQ(toggle->onText(), "");
    EXPECT_FALSE(toggle->thumbButton()->visible());
    EXPECT_FALSE(toggle->onLabelControl()->visible());
    EXPECT_FALSE(toggle->offLabelControl()->visible());
    toggle->setShowThumb(true);
    toggle->validate();
    EXPECT_TRUE(toggle->offLabelControl()->visible());

    // Assigning null still leaves an object to read, and it counts as a style change.
    toggle->setThumbProperties(Value::null());
    EXPECT_NE(toggle->thumbProperties(), nullptr);
    EXPECT_TRUE(toggle->isInvalid("styles"));
}

} // namespace
