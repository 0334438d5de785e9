/*
 * Checks how radio buttons join, leave and change toggle groups, and that their toggle mode cannot
 * be set. The default group is a single object shared by the tests, so the fixture requires it to
 * be empty at the start and empties it again at the end. Radios come from one helper that
 * remembers them for this clean-up. The group tests put them on a stage, because membership of the
 * default group depends on being there.
 */
#include "ui/controls/Radio.h"

#include "platform/lang/Error.h"
#include "ui/controls/ButtonTestKit.h"

#include <gtest/gtest.h>

namespace {

using ui::controls::Radio;
using ui::core::ToggleGroup;

class RadioTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(Radio::defaultRadioGroup()->numItems(), 0); }
    void TearDown() override {
        // The radios leave the stage first, since one that loses its own group while on the stage
        // joins the default group at once. Emptying that group comes last.
        for (auto& radio : radios)
            radio->removeFromParent();
        Radio::defaultRadioGroup()->removeAllItems();
    }
    // The 20 by 20 skin gives the radio an area that touches can hit, with no label needed.
    std::shared_ptr<Radio> radio() {
        auto made = std::make_shared<Radio>();
        made->setHasLabelTextRenderer(false);
        made->setDefaultSkin(ui_test::box(20, 20));
        radios.push_back(made);
        return made;
    }

    ui_test::ButtonScene kit;
    std::vector<std::shared_ptr<Radio>> radios;
};

TEST_F(RadioTest, AlwaysToggles) {
    auto made = radio();
    EXPECT_TRUE(made->isToggle());
    try {
        // Even true, the value it already has, is refused. Setting the property by name must fail
        // in the same way.
        made->setIsToggle(true);
        FAIL();
    } catch (const platform::lang::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "Radio isToggle must always be true.");
    }
    EXPECT_THROW(made->setProperty("isToggle", platform::lang::Value(false)),
                 platform::lang::IllegalOperationError);
}

TEST_F(RadioTest, RadiosWithoutAGroupShareTheDefaultGroupWhileOnTheStage) {
    auto first = radio(), second = radio();
    // The first radio covers x 0 to 20 and the second 30 to 50, so the touch at (35, 5) hits only
    // the second.
    second->setX(30);
    kit.stage().addChild(first);
    kit.stage().addChild(second);
    EXPECT_EQ(first->toggleGroup(), Radio::defaultRadioGroup());
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    first->validate();
    second->validate();
    kit.touch(1, "began", 35, 5);
    kit.touch(1, "ended", 35, 5);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());

    second->removeFromParent();
    EXPECT_EQ(second->toggleGroup(), nullptr);
    EXPECT_TRUE(second->isSelected()); // kept
    kit.stage().addChild(second);      // the group has a selection again: deselected on joining
    EXPECT_EQ(Radio::defaultRadioGroup()->selectedItem(), first);
    EXPECT_FALSE(second->isSelected());
}

TEST_F(RadioTest, AGroupOfItsOwnIsKeptOnAndOffTheStage) {
    auto group = std::make_shared<ToggleGroup>();
    auto made = radio();
    made->setToggleGroup(group);
    kit.stage().addChild(made);
    made->removeFromParent();
    kit.stage().addChild(made);
    EXPECT_EQ(made->toggleGroup(), group);
    EXPECT_FALSE(Radio::defaultRadioGroup()->hasItem(made));

    // Dropped by its own group while on the stage: into the default group at once.
    group->removeItem(made);
    EXPECT_EQ(made->toggleGroup(), Radio::defaultRadioGroup());
    made->setToggleGroup(nullptr); // out of the default group: no group at all
    EXPECT_EQ(made->toggleGroup(), nullptr);

    made->setToggleGroup(group);
    made->setToggleGroup(nullptr); // out of its own group on the stage: the default group
    EXPECT_EQ(made->toggleGroup(), Radio::defaultRadioGroup());
}

TEST_F(RadioTest, MovedFromItsGroupToAnotherItEndsInTheNewGroupOnly) {
    auto first = std::make_shared<ToggleGroup>(), second = std::make_shared<ToggleGroup>();
    auto byProperty = radio(), byAddItem = radio();
    for (auto& made : {byProperty, byAddItem}) {
        made->setToggleGroup(first);
        kit.stage().addChild(made);
    }
    // One radio moves through its own setter, the other through the new group. Leaving the first
    // group while on the stage could drop either into the default group, so that group is checked
    // as well.
    byProperty->setToggleGroup(second);
    second->addItem(byAddItem);
    for (auto& made : {byProperty, byAddItem}) {
        EXPECT_EQ(made->toggleGroup(), second);
        EXPECT_TRUE(second->hasItem(made));
        EXPECT_FALSE(first->hasItem(made));
        EXPECT_FALSE(Radio::defaultRadioGroup()->hasItem(made));
    }
}

} // namespace
