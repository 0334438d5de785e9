/*
 * Tests a group that keeps at most one of its toggle buttons selected and dispatches "change" when
 * its selection moves. The fixture holds the group, the buttons put into it and a spy on "change";
 * most tests fill the group, clear the spy, act, then compare the selected index, the members' own
 * flags and the number of changes. Selection is driven from both sides: through the group's
 * setters and through the buttons themselves.
 */
#include "ui/core/ToggleGroup.h"

#include "platform/lang/Error.h"
#include "support/ListenerSpy.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/ToggleButton.h"

#include <gtest/gtest.h>

namespace {

using ui::controls::ToggleButton;
using ui::core::ToggleGroup;

class ToggleGroupTest : public testing::Test {
  protected:
    // Listens to the first group only; a test that replaces the group and counts changes must add
    // the listener again.
    void SetUp() override { group->addEventListener("change", spy.listener("change")); }
    std::shared_ptr<ToggleButton> toggle(bool selected = false) {
        auto button = std::make_shared<ToggleButton>();
        button->setIsSelected(selected);
        return button;
    }
    // The members' selections, as "1" and "0".
    std::string selections() const {
        std::string text;
        for (int32_t i = 0; i < group->numItems(); ++i)
            text += group->getItemAt(i)->isSelected() ? "1" : "0";
        return text;
    }
    // Leaves the first member selected and the spy empty, since adding it dispatches a change.
    // Every entry of members is added, and the group refuses a button twice, so clear members
    // before filling again.
    void fill(int count) {
        for (int i = 0; i < count; ++i)
            members.push_back(toggle());
        for (auto& member : members)
            group->addItem(member);
        spy.clear();
    }

    std::shared_ptr<ToggleGroup> group = std::make_shared<ToggleGroup>();
    std::vector<std::shared_ptr<ToggleButton>> members;
    test::ListenerSpy spy;
};

TEST_F(ToggleGroupTest, TheFirstItemIsSelectedAndLaterSelectedOnesAreDeselected) {
    EXPECT_TRUE(group->isSelectionRequired());
    EXPECT_EQ(group->selectedIndex(), -1);
    EXPECT_EQ(group->selectedItem(), nullptr);
    group->addItem(toggle());
    EXPECT_EQ(group->selectedIndex(), 0);
    EXPECT_EQ(spy.count("change"), 1u);
    // A button that arrives selected is deselected when the group already has a selection, and no
    // change is dispatched.
    group->addItem(toggle(true));
    EXPECT_EQ(selections(), "10");
    EXPECT_EQ(spy.count("change"), 1u);

    auto optional = std::make_shared<ToggleGroup>();
    optional->setIsSelectionRequired(false);
    auto selected = toggle(true);
    // With no selection required, even the first button is deselected on arrival, and the index
    // stays -1 until the requirement is switched on.
    optional->addItem(selected);
    EXPECT_FALSE(selected->isSelected());
    EXPECT_EQ(optional->selectedIndex(), -1);
    optional->setIsSelectionRequired(true);
    EXPECT_EQ(optional->selectedIndex(), 0);
}

TEST_F(ToggleGroupTest, RefusesNullTwiceAddedAndOutOfRangeIndicesWithTheirTexts) {
    fill(3);
    EXPECT_THROW(group->addItem(nullptr), platform::lang::ArgumentError);
    EXPECT_THROW(group->addItem(members[0]), platform::lang::IllegalOperationError);
    // With three members, 3 is one past the end. The value -1 means no selection and is legal, so
    // -2 is the first bad index below.
    for (int bad : {3, -2}) {
        try {
            group->setSelectedIndex(bad);
            FAIL();
        } catch (const platform::lang::RangeError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Index " + std::to_string(bad) + " is out of range 3 for ToggleGroup.");
        }
    }
    // The button was never added, so it is refused although the index is valid.
    EXPECT_THROW(group->setItemIndex(toggle(), 0), platform::lang::ArgumentError);
    // An index outside the members is refused before anything moves.
    EXPECT_THROW(group->setItemIndex(members[0], 3), platform::lang::RangeError);
    EXPECT_EQ(group->getItemIndex(members[0]), 0);
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(ToggleGroupTest, AssigningTheSameIndexRestoresEveryMemberSilentlyAndMinusOneClears) {
    fill(3);
    members[2]->setIsSelected(true); // the group hears it and moves
    EXPECT_EQ(group->selectedIndex(), 2);
    spy.clear();
    group->setSelectedIndex(2);
    EXPECT_TRUE(spy.tags().empty());
    // An item that is no member counts as no selection: the index drops to -1 with one change.
    group->setSelectedItem(toggle());
    EXPECT_EQ(group->selectedIndex(), -1);
    EXPECT_EQ(selections(), "000");
    EXPECT_EQ(spy.count("change"), 1u);
}

TEST_F(ToggleGroupTest, TapsSelectAndARequiredSelectionCannotBeGivenUp) {
    ui_test::ButtonScene kit;
    fill(2);
    for (auto& member : members) {
        member->setHasLabelTextRenderer(false);
        // Boxes 40 wide at x 0 and 50 put the taps at 5 and 55 inside the first and second button.
        member->setDefaultSkin(ui_test::box(40, 20));
    }
    members[1]->setX(50);
    for (auto& member : members) {
        kit.stage().addChild(member);
        // Validates at once, as no frame runs here before the touches are sent.
        member->validate();
    }
    auto tap = [&](double x) {
        kit.touch(1, "began", x, 5);
        kit.touch(1, "ended", x, 5);
    };
    tap(5); // the selected one
    EXPECT_EQ(selections(), "10");
    EXPECT_TRUE(spy.tags().empty());
    tap(55);
    EXPECT_EQ(selections(), "01");
    EXPECT_EQ(spy.count("change"), 1u);
    group->setIsSelectionRequired(false);
    // The same tap that selected the button now clears it, because the requirement is off; the
    // count of 2 includes the earlier change.
    tap(55);
    EXPECT_EQ(selections(), "00");
    EXPECT_EQ(group->selectedIndex(), -1);
    EXPECT_EQ(spy.count("change"), 2u);
}

TEST_F(ToggleGroupTest, RemovingKeepsTheSelectedIndexOnASelectedMember) {
    struct Case {
        const char* name;
        bool required;
        int selected, removed;
        int index;
        const char* after;
        size_t changes;
    };
    // The index moves by position. Selecting 2 and removing 0 gives index 1 and one change, though
    // the same member stays selected. Removing the selected 1 of four under a requirement keeps
    // index 1, now held by the next member, with no change. Removing the selected 3 leaves no
    // member there, so the index falls back to 2 with one change; without a requirement it becomes
    // -1.
    for (const Case& c : {Case{"before the selection", true, 2, 0, 1, "010", 1},
                          Case{"after the selection", true, 1, 3, 1, "010", 0},
                          Case{"the selection, required", true, 1, 1, 1, "010", 0},
                          Case{"the selection, optional", false, 1, 1, -1, "000", 1},
                          Case{"the selected last, required", true, 3, 3, 2, "001", 1},
                          Case{"the selected last, optional", false, 3, 3, -1, "000", 1}}) {
        SCOPED_TRACE(c.name);
        group = std::make_shared<ToggleGroup>();
        members.clear();
        group->addEventListener("change", spy.listener("change"));
        fill(4);
        group->setIsSelectionRequired(c.required);
        group->setSelectedIndex(c.selected);
        // Selecting above may itself dispatch, so the count starts from here.
        spy.clear();
        auto removed = members[c.removed];
        group->removeItem(removed);
        EXPECT_EQ(group->selectedIndex(), c.index);
        EXPECT_EQ(selections(), c.after);
        EXPECT_EQ(spy.count("change"), c.changes);
        EXPECT_EQ(removed->isSelected(), c.removed == c.selected); // keeps its selection
    }
}

TEST_F(ToggleGroupTest, RemovingTheOnlySelectedMemberOrAllOfThemClearsWithOneChange) {
    fill(1);
    group->removeItem(members[0]);
    EXPECT_EQ(group->selectedIndex(), -1);
    EXPECT_EQ(spy.count("change"), 1u);
    // The group lets go of the button without touching its flag.
    EXPECT_TRUE(members[0]->isSelected());

    // The group is empty by now; the old button is dropped so that fill adds three new ones.
    members.clear();
    spy.clear();
    fill(3);
    group->setSelectedIndex(1);
    spy.clear();
    group->removeAllItems();
    EXPECT_EQ(group->numItems(), 0);
    EXPECT_EQ(spy.count("change"), 1u);
    EXPECT_TRUE(members[1]->isSelected());
    // After removal the group no longer listens to the button, so the count stays at 1.
    members[0]->setIsSelected(true); // no longer heard
    EXPECT_EQ(spy.count("change"), 1u);
}

TEST_F(ToggleGroupTest, MovingAMemberKeepsTheSameMemberSelected) {
    struct Case {
        int selected, moved, to, index;
    };
    // With members A, B, C and B selected, moving A to 1 gives B, A, C and index 0, while moving C
    // to 0 gives C, A, B and index 2. With A selected, moving B to 2 leaves A at 0.
    for (const Case& c : {Case{1, 1, 2, 2}, Case{1, 0, 1, 0}, Case{1, 2, 0, 2}, Case{0, 1, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.moved) + " to " + std::to_string(c.to));
        group = std::make_shared<ToggleGroup>();
        members.clear();
        fill(3);
        group->setSelectedIndex(c.selected);
        auto selected = members[c.selected];
        group->setItemIndex(members[c.moved], c.to);
        EXPECT_EQ(group->getItemIndex(members[c.moved]), c.to);
        EXPECT_EQ(group->selectedIndex(), c.index);
        EXPECT_EQ(group->selectedItem(), selected);
    }
}

TEST_F(ToggleGroupTest, AChangeListenerMaySelectAgainOrRemoveTheSelectedMember) {
    fill(3);
    bool once = true;
    // Removes the selected member from inside the change it caused. The flag lets this happen
    // once, so later changes do not remove a further member.
    group->addEventListener("change", spy.listener("x", 0, [&](auto) {
        if (!once) return;
        once = false;
        group->removeItem(members[1]);
    }));
    // The change for index 1 removes members[1], and members[2] slides into its place.
    group->setSelectedIndex(1);
    // The member that took the removed one's place is selected, silently.
    EXPECT_EQ(group->selectedIndex(), 1);
    EXPECT_EQ(group->selectedItem(), members[2]);
    EXPECT_EQ(selections(), "01");
    // Counts the fixture's listener alone; the one above records under "x".
    EXPECT_EQ(spy.count("change"), 1u);

    // Selecting 1 deselects this button again; the check on its own flag keeps the listener from
    // acting when that second change arrives.
    members[0]->addEventListener("change", spy.listener("y", 0, [&](auto) {
        if (members[0]->isSelected()) group->setSelectedIndex(1);
    }));
    members[0]->setIsSelected(true);
    // A member's listener that moves the selection on has the last word, and
    // the selected index still names the one selected member.
    EXPECT_EQ(group->selectedIndex(), 1);
    EXPECT_EQ(selections(), "01");
}

} // namespace
