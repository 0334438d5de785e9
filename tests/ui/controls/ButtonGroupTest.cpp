/*
 * Builds button groups from list collections and checks the buttons they make: their place, labels
 * and enabled states, the listeners taken from item fields, the reuse of buttons and the
 * properties passed on to them. The fixture's show() wraps values in a collection and validates,
 * because buttons are read only after a validation. press() then sends a real touch through the
 * stage, and the shared spy records the group's own "triggered" events. Later edits go through the
 * group or through the kept collection and need another validate() before the buttons are looked
 * at again.
 */
#include "ui/controls/ButtonGroup.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/events/Event.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/ToggleButton.h"

#include <gtest/gtest.h>

namespace {

using platform::lang::Array;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using ui::controls::Button;
using ui::controls::ButtonGroup;
using ui::data::ListCollection;

// Each call makes a new button, which the reuse test relies on when it compares pointers. The 40
// by 20 skin and the fixed text renderer keep sizes independent of fonts, so positions can be
// written as plain numbers.
platform::lang::FunctionPtr buttonFactory() {
    return Function::make(0, [](auto) {
        auto button = std::make_shared<Button>();
        button->setLabelFactory(ui_test::FixedTextRenderer::factory());
        button->setDefaultSkin(ui_test::box(40, 20));
        return Value(button);
    });
}

class ButtonGroupTest : public testing::Test {
  protected:
    void SetUp() override {
        group->setButtonFactory(buttonFactory());
        // The spy takes two arguments here: the event first, then the item of the pressed button.
        group->addEventListener("triggered", spy.listener("group", 2));
    }
    void show(std::initializer_list<Value> values) {
        // The collection stays in a member so that a test can edit it after the group has been
        // built from it.
        data = std::make_shared<ListCollection>(Value(Array::make(values)));
        group->setDataProvider(data);
        group->validate();
    }
    void press(size_t index) {
        // Touches are found through the stage, so the group has to be on it. The check lets a test
        // press several times without adding the group again.
        if (!group->stage()) kit.stage().addChild(group);
        // A pending change may replace or reorder the buttons, so the group is brought up to date
        // before the index is used.
        group->validate();
        const auto& button = group->activeButtons()[index];
        // The touch goes to stage coordinates, 2 in from the button's corner. For the second
        // button of a column at the origin, which starts at y 20, that is (2, 22).
        const auto at = button->localToGlobal(platform::geom::Point(2, 2));
        kit.touch(1, "began", at.x, at.y);
        kit.touch(1, "ended", at.x, at.y);
    }

    ui_test::ButtonScene kit;
    std::shared_ptr<ButtonGroup> group = std::make_shared<ButtonGroup>();
    std::shared_ptr<ListCollection> data;
    test::ListenerSpy spy;
};

TEST_F(ButtonGroupTest, IsAColumnByDefaultAndReportsAPressWithItsItem) {
    // Held in a variable because the spy's argument is later compared strictly with this very
    // object, not with an equal copy.
    const Value second = Value(Object::make({{"label", Value("two")}}));
    show({Value("one"), second});
    // No gap is set, so the second button starts where the first, 20 high, ends.
    EXPECT_EQ(group->activeButtons()[1]->y(), 20);
    EXPECT_EQ(group->activeButtons()[1]->x(), 0);
    press(1);
    ASSERT_EQ(spy.calls().size(), 1u);
    EXPECT_TRUE(spy.calls()[0].args[1].strictEquals(second));
    EXPECT_FALSE(spy.calls()[0].args[0].asNative<scene::events::Event>() == nullptr);
}

TEST_F(ButtonGroupTest, TheDefaultInitializerReadsLabelsAndEnabledStatesByTheItemRules) {
    // One item for each rule: null, a bare string, an object whose fields have the wrong types,
    // and an object that is disabled properly.
    show({Value::null(), Value("text"),
          Value(Object::make({{"label", Value(7)}, {"isEnabled", Value("yes")}})),
          Value(Object::make({{"label", Value("off")}, {"isEnabled", Value(false)}}))});
    const auto& buttons = group->activeButtons();
    EXPECT_EQ(*buttons[0]->label(), "");
    EXPECT_EQ(*buttons[1]->label(), "text");
    // The number 7 is not turned into "7"; a label field that is not a string leaves the button
    // without a label. That differs from the null item, whose label is an empty string.
    EXPECT_FALSE(buttons[2]->label().has_value());
    // Only a real boolean true would enable the item: the string "yes" counts as disabled.
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_FALSE(buttons[3]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());

    // A disabled group overrides its items, including those that are enabled themselves.
    group->setIsEnabled(false);
    group->validate();
    for (const auto& button : buttons)
        EXPECT_FALSE(button->isEnabled());
    // Enabling the group must bring back each item's own state. Setting every button to enabled
    // would wrongly wake the third and fourth.
    group->setIsEnabled(true);
    group->validate();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_FALSE(buttons[3]->isEnabled());
}

TEST_F(ButtonGroupTest, ItemFunctionsAreCalledByTheirParameterCountBeforeTheGroupsEvent) {
    // Item functions and the group's listener write to one log, so their order can be checked as
    // well as their arguments.
    std::vector<std::string> log;
    auto none = Function::make(0, [&](auto args) {
        log.push_back("none " + std::to_string(args.size()));
        return Value();
    });
    auto one = Function::make(1, [&](auto args) {
        log.push_back("one " + std::to_string(args.size()));
        return Value();
    });
    auto two = Function::make(2, [&](auto args) {
        // The second argument is present but null for an item's own listener, unlike the group's
        // event, which carries the item there.
        log.push_back("two " + std::to_string(args.size()) + (args[1].isNull() ? " null" : ""));
        return Value();
    });
    group->addEventListener("triggered", Function::make(0, [&](auto) {
                                log.push_back("group");
                                return Value();
                            }));
    show({Value(Object::make({{"triggered", Value(none)}})), Value(Object::make({{"triggered", Value(one)}})),
          Value(Object::make({{"triggered", Value(two)}}))});
    for (size_t i = 0; i < 3; ++i)
        press(i);
    // Each press gives two entries, the item's function first. The number in an entry is the count
    // of arguments received, which equals the count the function was made with.
    EXPECT_EQ(log, (std::vector<std::string>{"none 0", "group", "one 1", "group", "two 2 null", "group"}));

    // Replaced by an item without the field: the reused button no longer calls it.
    log.clear();
    // The button at index 0 is reused for the new item, so the old item's listener has to be taken
    // off it. If it stayed, "none 0" would appear before "group".
    data->setItemAt(Value("plain"), 0);
    group->validate();
    press(0);
    EXPECT_EQ(log, std::vector<std::string>{"group"});
}

TEST_F(ButtonGroupTest, ToggleFieldsNeedToggleButtonsAndReachThemByName) {
    // A plain button has no selection: the field is an error, never dropped.
    show({Value("a")});
    data->setItemAt(Value(Object::make({{"isSelected", Value(true)}})), 0);
    // The error comes from the validation that applies the item, not from the edit of the
    // collection.
    EXPECT_THROW(group->validate(), platform::lang::ReferenceError);

    // A separate group with a toggle factory, since the fixture's group makes plain buttons and
    // has just failed to validate.
    auto toggles = std::make_shared<ButtonGroup>();
    toggles->setButtonFactory(Function::make(0, [](auto) {
        auto toggle = std::make_shared<ui::controls::ToggleButton>();
        toggle->setLabelFactory(ui_test::FixedTextRenderer::factory());
        return Value(toggle);
    }));
    int changes = 0;
    auto onChange = Function::make(0, [&](auto) {
        ++changes;
        return Value();
    });
    toggles->setDataProvider(std::make_shared<ListCollection>(Value(
        Array::make({Value(Object::make({{"isSelected", Value(true)}, {"change", Value(onChange)}}))}))));
    toggles->validate();
    auto toggle = std::dynamic_pointer_cast<ui::controls::ToggleButton>(toggles->activeButtons()[0]);
    EXPECT_TRUE(toggle->isSelected());
    toggle->setIsSelected(false);
    // One call in total: the later deselection is reported, while the selection set from the item
    // during validation is not.
    EXPECT_EQ(changes, 1);
}

TEST_F(ButtonGroupTest, RecyclesButtonsAndRemakesThemForANewInitializer) {
    show({Value("a"), Value("b"), Value("c"), Value("d"), Value("e")});
    // A copy, not a reference: the old pointers are needed after the group has changed its own
    // list.
    const auto five = group->activeButtons();
    data->setData(Value(Array::make({Value("x"), Value("y"), Value("z")})));
    group->validate();
    const auto three = group->activeButtons();
    // Going from five to three, the last place keeps its own button: the old index 4 moves to
    // index 2, and the old index 2 drops out.
    EXPECT_EQ(three[0], five[0]);
    EXPECT_EQ(three[1], five[1]);
    EXPECT_EQ(three[2], five[4]);
    // A button that is no longer needed must leave the group and lose its listener, or it could
    // still report presses.
    EXPECT_EQ(five[2]->parent(), nullptr);
    EXPECT_FALSE(five[2]->hasEventListener("triggered"));

    // Buttons set up by the previous initializer are not reused, so nothing it set on them can
    // linger. All three pointers must therefore differ.
    group->setButtonInitializer(Function::fromLambda(
        [](Value button, Value item) { button.asNative<Button>()->setLabel(item.toString() + "!"); }));
    group->validate();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(group->activeButtons()[i], three[i]);
    EXPECT_EQ(*group->activeButtons()[2]->label(), "z!");
}

TEST_F(ButtonGroupTest, OnlyTheCollectionsChangeRefreshesAndAPressWithoutACollectionIsSilent) {
    show({Value(Object::make({{"label", Value("a")}}))});
    auto item = data->getItemAt(0).asObject();
    // The item is changed in place, which the collection cannot notice by itself; the call below
    // announces it.
    item->set("label", Value("b"));
    data->updateItemAt(0); // "updateItem" only
    EXPECT_FALSE(group->isInvalid());
    kit.stage().addChild(group);
    group->validate();
    auto button = group->activeButtons()[0];
    // There is no validation after this, so the old button is still on the stage at (2, 2) and
    // does receive the touch. With no collection to take an item from, the group must stay silent.
    group->setDataProvider(nullptr);
    kit.touch(1, "began", 2, 2);
    kit.touch(1, "ended", 2, 2);
    EXPECT_TRUE(spy.calls().empty());
    (void)button;
}

TEST_F(ButtonGroupTest, ButtonPropertiesReachEveryButton) {
    // Set before any button exists, so the value has to be stored and applied when the buttons are
    // made.
    group->buttonProperties()->setProperty("paddingLeft", Value(3));
    show({Value("a"), Value("b")});
    for (const auto& button : group->activeButtons())
        EXPECT_EQ(button->paddingLeft(), 3);
    // Here the whole set is replaced while buttons already exist, and the next validation must
    // reach them too.
    group->setButtonProperties(Value(Object::make({{"gap", Value(2)}})));
    group->validate();
    for (const auto& button : group->activeButtons())
        EXPECT_EQ(button->gap(), 2);
}

} // namespace
