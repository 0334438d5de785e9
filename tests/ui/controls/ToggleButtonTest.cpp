/*
 * Checks how a toggle button turns selection and state into a skin, which setters invalidate it,
 * and in what order a tap sends its events. The checks call validate() first so that earlier flags
 * are cleared, then test whether one further call marks the button invalid again. Two further
 * tests cover state that lives outside a single button: the static style providers and the class
 * registry that creates a button by name.
 */
#include "ui/controls/ToggleButton.h"

#include "platform/lang/ClassRegistry.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/skins/IStyleProvider.h"

#include <gtest/gtest.h>

namespace {

using platform::lang::Value;
using scene::events::TouchPhase;
using ui::controls::ToggleButton;
using ui_test::box;

// Makes the state setter public, so a test can name a state directly instead of producing it with
// touches.
class StateToggle : public ToggleButton {
  public:
    using ToggleButton::setCurrentState;
};

// Which skin a toggle shows, by state and selection, with only some values set.
TEST(ToggleButton, ASelectedButtonNeverShowsAnUnselectedStateValue) {
    // All skins have the same size because the test compares pointers, not looks.
    auto up = box(1, 1), def = box(1, 1), selectedDown = box(1, 1), defaultSelected = box(1, 1);
    auto button = std::make_shared<StateToggle>();
    button->setLabelFactory(ui_test::FixedTextRenderer::factory());
    button->setUpSkin(up);
    button->setDefaultSkin(def);
    button->setSelectedDownSkin(selectedDown);
    struct Case {
        bool selected;
        bool withDefaultSelected;
        const char* state;
        std::shared_ptr<scene::display::Quad> skin;
    };
    // The row {true, false, "up"} is the telling one: an up skin is set, but the button is
    // selected and has no selected value for "up", so the plain default is shown and not the up
    // skin.
    for (const Case& c :
         {Case{false, false, "up", up}, Case{false, false, "down", def},
          Case{true, false, "down", selectedDown}, Case{true, false, "up", def},
          Case{true, true, "up", defaultSelected}, Case{true, true, "hover", defaultSelected}}) {
        SCOPED_TRACE(std::string(c.state) + (c.selected ? " selected" : ""));
        // One button serves all rows, so each row has to set or clear this skin itself.
        button->setDefaultSelectedSkin(c.withDefaultSelected ? defaultSelected : nullptr);
        button->setIsSelected(c.selected);
        button->setCurrentState(c.state);
        button->validate();
        EXPECT_EQ(button->currentSkin(), c.skin);
    }
}

TEST(ToggleButton, SelectedSettersCompareAndLabelPropertiesAreNeverNull) {
    auto button = std::make_shared<ToggleButton>();
    button->setLabelFactory(ui_test::FixedTextRenderer::factory());
    auto skin = box(1, 1);
    button->setSelectedDownSkin(skin);
    button->validate();
    // The first assignment was consumed by validate(), so a flag seen now could only come from
    // assigning the same pointer again.
    button->setSelectedDownSkin(skin);
    EXPECT_FALSE(button->isInvalid());

    auto proxy = button->selectedUpLabelProperties();
    EXPECT_EQ(button->selectedUpLabelProperties(), proxy);
    EXPECT_TRUE(proxy->names().empty());
    // Writing into the returned object must reach the button: no setter of the button runs here,
    // yet its styles become invalid.
    proxy->setProperty("tag", Value("x"));
    EXPECT_TRUE(button->isInvalid("styles"));
    button->validate();

    // Null replaces the set with an empty one at most; the getter still has to return an object.
    button->setDefaultSelectedLabelProperties(Value::null());
    EXPECT_NE(button->defaultSelectedLabelProperties(), nullptr);
    EXPECT_TRUE(button->isInvalid("styles"));

    button->validate();
    button->setIsSelected(false);
    EXPECT_FALSE(button->isInvalid());
}

TEST(ToggleButton, ATapDispatchesTriggeredWithTheOldSelectionThenChange) {
    ui_test::ButtonScene kit;
    auto button = std::make_shared<ToggleButton>();
    button->setLabelFactory(ui_test::FixedTextRenderer::factory());
    button->setDefaultSkin(box(50, 20));
    kit.stage().addChild(button);
    button->validate();
    test::ListenerSpy spy;
    std::vector<bool> seen;
    // Reads the selection while "triggered" is being sent; the recorded false shows that the flip
    // comes after that event.
    button->addEventListener(
        "triggered", spy.listener("triggered", 1, [&](auto) { seen.push_back(button->isSelected()); }));
    button->addEventListener("change", spy.listener("change"));
    kit.touch(1, TouchPhase::BEGAN, 5, 5);
    kit.touch(1, TouchPhase::ENDED, 5, 5);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"triggered", "change"}));
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->isInvalid("selected"));

    // The button is still selected here, so the later setIsSelected(false) is a real change and
    // sends "change" even with toggling off.
    button->setIsToggle(false);
    spy.clear();
    kit.touch(1, TouchPhase::BEGAN, 5, 5);
    kit.touch(1, TouchPhase::ENDED, 5, 5);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"triggered"});
    button->setIsSelected(false); // code may still change it
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"triggered", "change"}));
}

TEST(ToggleButton, TakesItsOwnStyleProviderOrTheButtonsOrNone) {
    struct Provider : ui::skins::IStyleProvider {
        void applyStyles(ui::core::UIControl&) override {}
    };
    auto buttons = std::make_shared<Provider>(), toggles = std::make_shared<Provider>();
    EXPECT_EQ(std::make_shared<ToggleButton>()->styleProvider(), nullptr);
    ui::controls::Button::globalStyleProvider = buttons;
    EXPECT_EQ(std::make_shared<ToggleButton>()->styleProvider(), buttons);
    ToggleButton::globalStyleProvider = toggles;
    EXPECT_EQ(std::make_shared<ToggleButton>()->styleProvider(), toggles);
    // The providers are static and would otherwise carry over into later tests.
    ui::controls::Button::globalStyleProvider = nullptr;
    ToggleButton::globalStyleProvider = nullptr;
}

TEST(ToggleButton, EveryPropertyIsReachableByName) {
    auto button = platform::lang::getDefinitionByName("ui.controls::ToggleButton").factory()();
    auto icon = box(3, 3);
    EXPECT_TRUE(button->setProperty("selectedHoverIcon", Value(icon)));
    EXPECT_TRUE(button->setProperty("label", Value(7)));
    EXPECT_TRUE(button->setProperty("isSelected", Value(true)));
    EXPECT_EQ(button->getProperty("selectedHoverIcon").asNative<scene::display::Quad>(), icon);
    EXPECT_EQ(button->getProperty("label").toString(), "7");
    EXPECT_TRUE(button->getProperty("isSelected").toBoolean());
    // A known name with a value of the wrong type throws, while an unknown name only returns
    // false.
    EXPECT_THROW(button->setProperty("defaultSelectedSkin", Value("skin")), platform::lang::TypeError);
    EXPECT_FALSE(button->setProperty("noSuchProperty", Value(1)));
}

} // namespace
