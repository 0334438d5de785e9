/*
 * Checks a single button from two sides. The first half sets states, skins, icons, labels and
 * spacing directly, validates, and reads the resulting children, sizes and positions. The second
 * half puts the button on a stage and drives it with touches, frames, clock steps and key events,
 * then reads its state, the id that holds it and the events a spy has recorded. The fixed-size
 * text renderer from the test kit keeps the expected numbers exact, and its log shows which label
 * properties were applied.
 */
#include "ui/controls/Button.h"

#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/events/KeyboardEvent.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/events/UIEventType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using scene::events::TouchPhase;
using ui::controls::Button;
using ui_test::box;
using ui_test::FixedTextRenderer;

constexpr double INF = std::numeric_limits<double>::infinity();

// Opens the state to the tests, as a subclass may.
class StateButton : public Button {
  public:
    using Button::setCurrentState;
};

// Without an argument the label is never set, which is not the same as an empty label. The button
// is not validated here, so tests can finish its setup before the first measurement.
std::shared_ptr<StateButton> makeButton(const char* label = nullptr) {
    auto button = std::make_shared<StateButton>();
    button->setLabelFactory(FixedTextRenderer::factory());
    if (label) button->setLabel(std::string(label));
    return button;
}

FixedTextRenderer& rendererOf(const Button& button) {
    // The renderer interface is not itself a control, so a dynamic cast has to cross over to the
    // control side first; it throws if that fails. The second cast is unchecked and relies on the
    // label factory given in makeButton(). Call this only after a validation has made the
    // renderer.
    return static_cast<FixedTextRenderer&>(dynamic_cast<ui::core::UIControl&>(*button.labelTextRenderer()));
}

TEST(Button, ShowsTheStateValueOrTheDefaultAndKeepsSkinsUndisposedBelowIconAndLabel) {
    auto button = makeButton("OK");
    auto defaultSkin = box(10, 10), downSkin = box(10, 10), hoverIcon = box(5, 5), defaultIcon = box(5, 5);
    button->setDefaultSkin(defaultSkin);
    button->setDownSkin(downSkin);
    button->setDefaultIcon(defaultIcon);
    button->setHoverIcon(hoverIcon);
    struct Case {
        const char* state;
        std::shared_ptr<scene::display::Quad> skin, icon;
    };
    // "down" has its own skin but no icon, "hover" its own icon but no skin, so each falls back to
    // the default for the missing part only. The second "up" proves that leaving a state restores
    // the defaults, and "disabled" has neither.
    for (const Case& c : {Case{"up", defaultSkin, defaultIcon}, Case{"down", downSkin, defaultIcon},
                          Case{"hover", defaultSkin, hoverIcon}, Case{"up", defaultSkin, defaultIcon},
                          Case{"disabled", defaultSkin, defaultIcon}}) {
        SCOPED_TRACE(c.state);
        button->setCurrentState(c.state);
        button->validate();
        EXPECT_EQ(button->currentSkin(), c.skin);
        EXPECT_EQ(button->currentIcon(), c.icon);
        // Exactly three children: the picture of the previous state must have left before the new
        // one came in. The order fixes what is drawn on top, from skin to icon to label.
        ASSERT_EQ(button->numChildren(), 3);
        EXPECT_EQ(button->getChildAt(0), c.skin);
        EXPECT_EQ(button->getChildAt(1), c.icon);
        EXPECT_EQ(button->getChildAt(2).get(),
                  dynamic_cast<scene::display::DisplayObject*>(&rendererOf(*button)));
    }
    // State pictures not in use are detached but remain usable, which the switches back and forth
    // above depend on.
    EXPECT_FALSE(downSkin->parent());
    EXPECT_FALSE(hoverIcon->parent());
}

TEST(Button, LabelPropertiesOfAStateOnceReadReplaceTheDefaultAndNothingIsReset) {
    auto button = makeButton("OK");
    button->defaultLabelProperties()->setProperty("tag", Value("default"));
    button->validate();
    auto& renderer = rendererOf(*button);
    EXPECT_EQ(renderer.assigned, std::vector<std::string>{"tag=default"});

    // A plain object is copied: later changes to it do not count.
    auto plain = platform::lang::Object::make({{"color", Value(1)}});
    button->setDownLabelProperties(Value(plain));
    plain->set("color", Value(2));
    (void)button->hoverLabelProperties(); // read once: "hover" now has its own, empty, set
    // Drops what the first draw logged, so that the list below holds only what the three state
    // changes apply.
    renderer.assigned.clear();
    for (const char* state : {"down", "hover", "up"}) {
        button->setCurrentState(state);
        button->validate();
    }
    // "down" applies the copied colour, still 1 although the source object now says 2. "hover"
    // applies nothing, because its own empty set hides the default. "up" has no set of its own and
    // gets the default again.
    EXPECT_EQ(renderer.assigned, (std::vector<std::string>{"color=1", "tag=default"}));

    // A change inside the stored bag restyles at the next draw.
    renderer.assigned.clear();
    // No setter of the button is called here; the stored set itself has to tell the button that it
    // changed.
    button->defaultLabelProperties()->setProperty("tag", Value("again"));
    EXPECT_TRUE(button->isInvalid("styles") || button->isInvalid());
    button->validate();
    EXPECT_EQ(renderer.assigned, std::vector<std::string>{"tag=again"});
}

TEST(Button, AStateFunctionWinsOverTheSelectorsAndItsResultIsTypeChecked) {
    auto button = makeButton("OK");
    auto skin = box(20, 20);
    std::vector<std::string> calls;
    // The function receives the button, the state and the skin shown so far, which is null on the
    // first call. The log notes the last two.
    button->setStateToSkinFunction(Function::fromLambda([&](Value self, Value state, Value old) {
        calls.push_back(state.toString() + (old.isNull() ? ":none" : ":old"));
        return Value(skin);
    }));
    // This skin must never show while the function is set, even though it is assigned later.
    button->setDefaultSkin(box(5, 5));
    button->validate();
    button->setCurrentState("down");
    button->validate();
    // One call for each validation; the second one is handed the skin returned by the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"up:none", "down:old"}));
    EXPECT_EQ(button->currentSkin(), skin);

    // A wrong result is accepted by the setter and only fails when the button is validated and the
    // function runs.
    button->setStateToIconFunction(
        Function::fromLambda([](Value, Value, Value) { return Value("not a picture"); }));
    EXPECT_THROW(button->validate(), platform::lang::TypeError);
    // Each wrong result gets a fresh button, so that the error of an earlier one cannot be
    // mistaken for it.
    auto third = makeButton("OK");
    third->setStateToLabelPropertiesFunction(Function::fromLambda([](Value, Value) { return Value(3); }));
    EXPECT_THROW(third->validate(), platform::lang::TypeError);
    auto other = makeButton("OK");
    // A quad can be displayed but is not a text renderer, so the label factory's result is refused
    // as well.
    other->setLabelFactory(Function::make(0, [](auto) { return Value(box(1, 1)); }));
    EXPECT_THROW(other->validate(), platform::lang::TypeError);
}

TEST(Button, RefusesAnUnknownStateAndTheSameStateRaisesNothing) {
    auto button = makeButton();
    button->validate();
    // Caught by hand so that the message can be compared; FAIL() covers the case where nothing is
    // thrown.
    try {
        button->setCurrentState("selected");
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid state: selected.");
    }
    // The button is already "up", so this must not cause a redraw.
    button->setCurrentState("up");
    EXPECT_FALSE(button->isInvalid());
}

TEST(Button, PaddingWritesAllFourAndReadsTheTopAndNaNAlwaysCountsAsAChange) {
    auto button = makeButton();
    button->validate();
    button->setPadding(4);
    EXPECT_EQ(button->paddingLeft(), 4);
    EXPECT_EQ(button->paddingBottom(), 4);
    // The other three sides are not touched, so after this padding() speaks for the top only.
    button->setPaddingTop(1);
    EXPECT_EQ(button->padding(), 1);
    button->validate();
    button->setGap(0);
    EXPECT_FALSE(button->isInvalid());
    button->setGap(std::nan(""));
    // Clears the mark left by the first NaN; otherwise the check below would pass without the
    // second assignment doing anything.
    button->validate();
    button->setGap(std::nan(""));
    EXPECT_TRUE(button->isInvalid("styles"));
}

// Measurement and placement by icon position: the label "OK" measures 30 by 20.
TEST(Button, MeasuresAndPlacesLabelAndIconByIconPosition) {
    // A skin width of 0 means no skin. The expected icon position is NaN where there is no icon,
    // and is then not compared.
    struct Case {
        const char* name;
        const char* position;
        double gap, minGap, padding, explicitWidth, skinW, skinH;
        bool icon;
        double width, height, labelX, labelY, iconX, iconY;
    };
    // As an explicit width, NaN stands for "not set", so the button measures itself.
    const double n = std::nan("");
    // Along the icon's axis the sizes add up: for "left", 16 + 4 + 30 = 50 wide, with the label at
    // 20. Across it the smaller part is centred: the icon sits at y (20 - 16) / 2 = 2. For "top"
    // the same sum gives 16 + 4 + 20 = 40 high, and the icon sits at x (30 - 16) / 2 = 7.
    const Case cases[] = {
        {"label alone", "left", 0, 0, 5, n, 0, 0, false, 40, 30, 5, 5, n, n},
        {"label on a larger first skin", "left", 0, 0, 5, n, 60, 44, false, 60, 44, 15, 12, n, n},
        {"left", "left", 4, 0, 0, n, 0, 0, true, 50, 20, 20, 0, 0, 2},
        {"top", "top", 4, 0, 0, n, 0, 0, true, 30, 40, 0, 20, 7, 0},
        {"right", "right", 4, 0, 0, n, 0, 0, true, 50, 20, 0, 0, 34, 2},
        {"bottom", "bottom", 4, 0, 0, n, 0, 0, true, 30, 40, 0, 0, 7, 24},
        {"right, infinite gap, measured", "right", INF, 2, 0, n, 0, 0, true, 48, 20, 0, 0, 32, 2},
        {"right, infinite gap, explicit width", "right", INF, 2, 3, 200, 0, 0, true, 200, 26, 3, 3, 181, 5},
        {"left baseline", "leftBaseline", 4, 0, 0, n, 0, 0, true, 50, 20, 20, 0, 0, -1},
        {"manual", "manual", 4, 0, 2, n, 0, 0, true, 34, 24, 2, 2, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = makeButton("OK");
        button->setIconPosition(c.position);
        button->setGap(c.gap);
        // The minimum gap stands in for an infinite one while measuring: 30 + 2 + 16 = 48. With an
        // explicit width of 200 the gap takes all the room left, so the icon ends at the right
        // padding: 200 - 3 - 16 = 181.
        button->setMinGap(c.minGap);
        button->setPadding(c.padding);
        if (!std::isnan(c.explicitWidth)) button->setWidth(c.explicitWidth);
        // The first skin sets a lower limit for the size. With 60 by 44 the label, 30 by 20, is
        // centred at (15, 12), whereas without a skin the padding alone gives 40 by 30.
        if (c.skinW > 0) button->setDefaultSkin(box(c.skinW, c.skinH));
        auto icon = box(16, 16);
        if (c.icon) button->setDefaultIcon(icon);
        // In this mode the icon takes no part in measuring and the gap is ignored: 30 + 2 + 2 = 34
        // wide. The icon starts from the label's corner (2, 2) and is moved by the offsets to (5,
        // 1). For "leftBaseline" the icon's bottom meets the text baseline at 15, so its y is 15 -
        // 16 = -1.
        if (std::string(c.position) == "manual") {
            button->setIconOffsetX(3);
            button->setIconOffsetY(-1);
        }
        button->validate();
        EXPECT_EQ(button->width(), c.width);
        EXPECT_EQ(button->height(), c.height);
        auto& label = rendererOf(*button);
        EXPECT_EQ(label.x(), c.labelX);
        EXPECT_EQ(label.y(), c.labelY);
        if (c.icon) {
            EXPECT_EQ(icon->x(), c.iconX);
            EXPECT_EQ(icon->y(), c.iconY);
        }
        if (c.skinW > 0) {
            EXPECT_EQ(button->currentSkin()->width(), c.width);
        }
    }
}

TEST(Button, WithoutContentMeasuresToTheFirstSkinWhateverTheOtherSkinsOrPaddings) {
    auto empty = makeButton();
    // Padding surrounds content; with no label, icon or skin there is nothing to surround, and the
    // size stays 0.
    empty->setPadding(10);
    empty->validate();
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->height(), 0);

    auto button = makeButton();
    button->setPadding(10);
    button->setUpSkin(box(100, 40));
    button->setDownSkin(box(120, 50));
    button->validate();
    // The size of the first skin shown, 100 by 40, is kept. The larger "down" skin is resized to
    // fit the button, so a press does not make it grow.
    button->setCurrentState("down");
    button->validate();
    EXPECT_EQ(button->width(), 100);
    EXPECT_EQ(button->height(), 40);
    EXPECT_EQ(button->currentSkin()->width(), 100);

    // An empty label is not shown, so it is neither measured nor moved.
    button->setLabel(std::string());
    button->validate();
    // The renderer still exists but is hidden, unlike the case where the button is told to have no
    // renderer at all.
    EXPECT_FALSE(rendererOf(*button).visible());
}

TEST(Button, NoLabelRendererKeepsTheTextAndDisposesTheOldRenderer) {
    auto button = makeButton("OK");
    button->validate();
    auto old = button->labelTextRenderer();
    button->setHasLabelTextRenderer(false);
    button->validate();
    EXPECT_EQ(button->labelTextRenderer(), nullptr);
    // The renderer must leave the display list too, not only be forgotten by the button. The text
    // is kept apart from it and survives.
    EXPECT_EQ(button->numChildren(), 0);
    EXPECT_EQ(*button->label(), "OK");
    EXPECT_EQ(button->width(), 0);
}

// --- input ---

class ButtonInput : public testing::Test {
  protected:
    // The button covers x 10 to 110 and y 10 to 50 on the stage. In the tests below (50, 30) is
    // therefore inside it and (300, 200) outside. It is validated here because touches need its
    // measured size.
    void SetUp() override {
        button->setDefaultSkin(box(100, 40));
        button->setX(10);
        button->setY(10);
        kit.stage().addChild(button);
        button->addEventListener("triggered", spy.listener("triggered"));
        button->addEventListener(ui::events::UIEventType::LONG_PRESS, spy.listener("longPress"));
        button->validate();
    }
    void key(std::string_view type, uint32_t code) {
        // Keys are sent to the stage and not to the button, so the button reacts only if it
        // listens there.
        kit.stage().dispatchEvent(std::make_shared<scene::events::KeyboardEvent>(type, 0, code));
    }

    ui_test::ButtonScene kit;
    std::shared_ptr<StateButton> button = makeButton("OK");
    test::ListenerSpy spy;
};

TEST_F(ButtonInput, OutAndBackInThenLiftInsideTriggersOnce) {
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    EXPECT_EQ(button->currentState(), "down");
    // Leaving the button changes how it looks but does not end the hold, so coming back makes it
    // "down" again.
    kit.touch(1, TouchPhase::MOVED, 300, 200);
    EXPECT_EQ(button->currentState(), "up");
    kit.touch(1, TouchPhase::MOVED, 60, 30);
    EXPECT_EQ(button->currentState(), "down");
    kit.touch(1, TouchPhase::ENDED, 60, 30);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"triggered"});
    EXPECT_EQ(button->currentState(), "up");
    // -1 means that nothing holds the button, so the next touch can take it.
    EXPECT_EQ(button->touchPointID(), -1);
}

TEST_F(ButtonInput, LiftingOutsideOrOverACoveringObjectDoesNotTrigger) {
    // This option changes only the look: the button stays "down" outside, yet lifting there still
    // must not trigger.
    button->keepDownStateOnRollOut = true;
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    kit.touch(1, TouchPhase::MOVED, 300, 200);
    EXPECT_EQ(button->currentState(), "down");
    kit.touch(1, TouchPhase::ENDED, 300, 200);

    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    // Covers x 40 to 70 and y 20 to 50 and is added last, so it lies on top at (50, 30). The
    // finger has not moved, but the lift now lands on another object.
    auto cover = box(30, 30);
    cover->setX(40);
    cover->setY(20);
    kit.stage().addChild(cover);
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_TRUE(spy.tags().empty());
    EXPECT_EQ(button->currentState(), "up");
}

TEST_F(ButtonInput, ASecondFingerIsIgnoredWhileTheFirstHolds) {
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    // The second finger's whole press falls within the first one's hold, so it may neither trigger
    // nor take over the id.
    kit.touch(2, TouchPhase::BEGAN, 60, 30);
    kit.touch(2, TouchPhase::ENDED, 60, 30);
    EXPECT_TRUE(spy.tags().empty());
    EXPECT_EQ(button->touchPointID(), 1);
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_EQ(spy.count("triggered"), 1u);
}

TEST_F(ButtonInput, HoverComesWithTheMouseOverAndGoesWithTheNextEventWithoutIt) {
    kit.touch(0, TouchPhase::HOVER, 50, 30);
    EXPECT_EQ(button->currentState(), "hover");
    // No event says that the mouse has left; the button learns it from the next hover that is not
    // over it.
    kit.touch(0, TouchPhase::HOVER, 300, 200);
    EXPECT_EQ(button->currentState(), "up");
}

TEST_F(ButtonInput, ADisabledButtonIgnoresTouchesAndDisablingAHeldButtonDropsTheHold) {
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    // The state changes at once, without a validation, and the hold by touch 1 is given up.
    button->setIsEnabled(false);
    EXPECT_EQ(button->currentState(), "disabled");
    EXPECT_FALSE(button->touchable());
    // Neither the lift of the old touch nor a new one may change the state or trigger, and
    // enabling the button later must not bring the old hold back.
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    kit.touch(2, TouchPhase::BEGAN, 50, 30);
    EXPECT_EQ(button->currentState(), "disabled");
    button->setIsEnabled(true);
    EXPECT_EQ(button->currentState(), "up");
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(ButtonInput, ALongPressFiresOnceOnTheFirstFrameAfterItsDurationAndSuppressesTheTrigger) {
    button->setIsLongPressEnabled(true);
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    // The clock alone does nothing: the duration is checked on a frame, so each wait is followed
    // by one. At 400 ms it is still too early.
    kit.wait(400);
    kit.frame();
    EXPECT_TRUE(spy.tags().empty());
    kit.wait(200);
    kit.frame();
    // A further frame while still held shows that the long press is not repeated.
    kit.frame();
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"longPress"});
    EXPECT_EQ(button->currentState(), "down");
    // The lift lands inside, but the long press has already used up this hold, so no trigger
    // follows.
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"longPress"});

    spy.clear();
    // A new hold starts afresh: lifted after 400 ms it is an ordinary press, so the suppression
    // must not carry over.
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    kit.wait(400);
    kit.frame();
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"triggered"});
}

TEST_F(ButtonInput, RemovingAHeldButtonReleasesItWithoutATrigger) {
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    // The hold has to end right here, since a button off the stage cannot see the lift.
    button->removeFromParent();
    EXPECT_EQ(button->currentState(), "up");
    EXPECT_EQ(button->touchPointID(), -1);
    // Back on the stage, the lift of the old touch finds a button that no longer knows it, so
    // nothing is triggered.
    kit.stage().addChild(button);
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(ButtonInput, SpaceTriggersWhileFocusedAndEscapeOrFocusLossCancels) {
    auto manager = std::make_shared<ui_test::StandInFocusManager>();
    key("keyDown", 32); // not focused yet: nothing
    EXPECT_EQ(button->currentState(), "up");
    // The button needs its manager before it is given focus; setFocus() then sends it "focusIn",
    // after which it takes keys.
    button->setFocusManager(manager);
    manager->setFocus(button);

    key("keyDown", 32);
    EXPECT_EQ(button->currentState(), "down");
    // A key hold uses the same id field as a touch, with a value of its own, so only one of them
    // can hold the button at a time.
    EXPECT_EQ(button->touchPointID(), Button::KEY_HOLD_ID);
    key("keyUp", 32);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"triggered"});

    key("keyDown", 32);
    // 27 is the Escape key. It ends the hold, so the release of Space that follows finds nothing
    // to trigger and the count stays at 1.
    key("keyDown", 27);
    key("keyUp", 32);
    EXPECT_EQ(spy.count("triggered"), 1u);
    EXPECT_EQ(button->currentState(), "up");

    // Space while a touch holds the button is ignored.
    kit.touch(1, TouchPhase::BEGAN, 50, 30);
    key("keyDown", 32);
    EXPECT_EQ(button->touchPointID(), 1);
    kit.touch(1, TouchPhase::ENDED, 50, 30);
    EXPECT_EQ(spy.count("triggered"), 2u);

    key("keyDown", 32);
    // Clearing the focus sends "focusOut" to the button, which must drop the key hold at once; the
    // later key release then counts for nothing.
    manager->setFocus(nullptr);
    EXPECT_EQ(button->currentState(), "up");
    key("keyUp", 32);
    EXPECT_EQ(spy.count("triggered"), 2u);
}

} // namespace
