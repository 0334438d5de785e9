/*
 * Checks how the two state selectors pick a value for a component state. Values are stored per
 * state and read back either through updateValue, which falls back to the defaults, or through
 * getValueForState, which returns the stored entry alone. The plain selector treats a falsy entry
 * as missing, while the toggle-aware one does so only for null and prefers separate values for
 * selected targets. The last test covers objects used as states, which must not be kept alive.
 */
#include "ui/skins/StateValueSelector.h"

#include "platform/lang/Object.h"
#include "ui/UiTestKit.h"
#include "ui/core/IToggle.h"
#include "ui/skins/StateWithToggleValueSelector.h"

#include <gtest/gtest.h>

namespace {

using platform::lang::Value;
using ui::skins::StateValueSelector;
using ui::skins::StateWithToggleValueSelector;

TEST(StateValueSelector, FalseValuesFallBackToTheDefault) {
    StateValueSelector selector;
    selector.defaultValue = "default";
    selector.setValueForState("enabledSkin", "enabled");
    // The stored 0 is falsy, so updateValue passes over it and gives "default", while
    // getValueForState still returns the 0 itself.
    selector.setValueForState(0, "zero");
    EXPECT_EQ(selector.updateValue(Value(), "enabled").toString(), "enabledSkin");
    EXPECT_EQ(selector.updateValue(Value(), "disabled").toString(), "default");
    EXPECT_EQ(selector.updateValue(Value(), "zero").toString(), "default");
    EXPECT_EQ(selector.getValueForState("zero").toInt32(), 0);
    // Clearing hands back the removed value. A second clear finds nothing and gives null, and the
    // state then falls back to the default.
    EXPECT_EQ(selector.clearValueForState("enabled").toString(), "enabledSkin");
    EXPECT_TRUE(selector.clearValueForState("enabled").isNull());
    EXPECT_EQ(selector.updateValue(Value(), "enabled").toString(), "default");
}

class Toggle : public ui_test::TestControl, public ui::core::IToggle {
  public:
    Toggle() : TestControl("toggle") {}
    bool isSelected() const override { return selected; }
    void setIsSelected(bool value) override { selected = value; }
    bool selected = false;
};

// Has an isSelected member, but is no toggle.
class LooksSelected : public ui_test::TestControl {
  public:
    LooksSelected() : TestControl("fake") {}
    bool isSelected() const { return true; }
};

TEST(StateWithToggleValueSelector, SelectedTargetsFallBackThroughBothDefaultsAndOnlyOnNull) {
    StateWithToggleValueSelector selector;
    selector.setValueForState("downSelected", "down", true);
    // Stored without the third argument, so it serves unselected targets only. The false must
    // survive a later updateValue, unlike the 0 in the plain selector above.
    selector.setValueForState(false, "up");
    auto toggle = std::make_shared<Toggle>();
    toggle->selected = true;
    EXPECT_EQ(selector.updateValue(Value(toggle), "down").toString(), "downSelected");
    // A selected target does not borrow the unselected false, and with neither default set the
    // result is null.
    EXPECT_TRUE(selector.updateValue(Value(toggle), "up").isNull());
    selector.defaultValue = "default";
    EXPECT_EQ(selector.updateValue(Value(toggle), "hover").toString(), "default");
    selector.defaultSelectedValue = "defaultSelected";
    EXPECT_EQ(selector.updateValue(Value(toggle), "hover").toString(), "defaultSelected");

    toggle->selected = false;
    EXPECT_EQ(selector.updateValue(Value(toggle), "down").toString(), "default");
    EXPECT_EQ(selector.updateValue(Value(toggle), "up").toBoolean(), false);
    EXPECT_TRUE(selector.updateValue(Value(toggle), "up").isBoolean());
    // The selector asks for the IToggle interface, so this control counts as unselected and gets
    // "default" instead of "downSelected".
    EXPECT_EQ(selector.updateValue(Value(std::make_shared<LooksSelected>()), "down").toString(), "default");
    EXPECT_EQ(selector.updateValue(Value::null(), "down").toString(), "default");
}

TEST(StateValueSelector, ObjectStatesAreHeldWeakly) {
    StateValueSelector selector;
    auto state = std::make_shared<platform::lang::Object>();
    std::weak_ptr<platform::lang::Object> watch = state;
    selector.setValueForState("value", Value(state));
    EXPECT_EQ(selector.getValueForState(Value(state)).toString(), "value");
    state.reset();
    EXPECT_TRUE(watch.expired());
    // A new object may land at the address of the freed one, and even then it must not find the
    // old entry.
    auto other = std::make_shared<platform::lang::Object>();
    EXPECT_TRUE(selector.getValueForState(Value(other)).isNull());
}

} // namespace
