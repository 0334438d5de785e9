/*
 * Shows one property panel for lamps and cells on a test bench, works it by taps, typing and
 * stepper moves, and checks what reaches the fields, the shell's option list and the
 * notifications. A choice in the stepper or an OK in the editor must change the apparatus and
 * announce that once. Taps start page slides, so the tests let tweens run before they read
 * positions or tap again. Notifications pile up in a shared list, which a test clears just before
 * the step it measures.
 */
#include "laboratory/view/property/PropertySet.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "laboratory/view/BenchTestKit.h"
#include "laboratory/view/property/StringicStepper.h"
#include "platform/lang/Array.h"
#include "platform/text/TextField.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using laboratory::view::property::PropertySet;

// One panel serves every shell of a test, so what it keeps from one apparatus meets the next, as
// when a lamp is shown between two showings of the same cell.
class PropertySetTest : public LabBenchFixture {
  protected:
    PropertySetTest() {
        loadStartupAssets();
        panel = std::make_shared<PropertySet>();
    }
    // Taps the centre of the object's bounds on the stage, so the object has to be on the stage
    // and at rest.
    void tapOn(const scene::display::DisplayObjectPtr& object) {
        const auto b = object->getBounds(driver->stage().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Shows the panel for the shell and lets its labels lay themselves out.
    void open(const EquipmentShellPtr& shell) {
        show(panel, shell);
        frames(2);
    }
    // Needs a panel already shown. The 600 ms let the slide to the editor page end, so that later
    // taps find its buttons in place.
    void openEditor() {
        tapOn(panel->editBtn);
        tweens(600);
    }
    // Counts the change notifications since the list was last cleared; each comparison adds 1 or
    // 0.
    size_t changes() const {
        size_t n = 0;
        for (const auto& entry : notified)
            n += entry.name == "EQUIPMENT_PROPERTY_CHANGE";
        return n;
    }
    // Joins the entries with commas, so a list of 0.75 and 2.5 reads "0.75,2.5". The value has to
    // be an array.
    static std::string values(const Value& v) {
        std::string out;
        for (const Value& item : v.asArray()->items())
            out += (out.empty() ? "" : ",") + item.toString();
        return out;
    }
    std::shared_ptr<PropertySet> panel;
};

TEST_F(PropertySetTest, OneOrTwoFieldsWithTheUnitsOfTheOptionInUse) {
    EquipmentShellPtr lamp = add(LAMP, 800, 700);
    EquipmentShellPtr cell = add(CELL, 300, 700);
    // As the panel fills them; the controller then restores the texts it recorded.
    show(panel, lamp, false);
    frames(2);
    EXPECT_TRUE(panel->textInput2->visible());
    // Each unit stands 10 to the right of its field: the first field ends at 436 + 111 = 547 and
    // its label is at 557. With one value the wider field ends at 466 + 250 = 716 and the label is
    // at 726.
    EXPECT_EQ(panel->textInput1->x(), 436);
    EXPECT_EQ(panel->textInput1->width(), 111);
    EXPECT_EQ(panel->textInput2->x(), 617);
    EXPECT_EQ(panel->textInput1->text(), "0.75");
    EXPECT_EQ(panel->textInput2->text(), "2.5");
    EXPECT_EQ(*panel->label1->text(), "W");
    EXPECT_EQ(panel->label1->x(), 557);
    EXPECT_EQ(*panel->label2->text(), "V");
    EXPECT_EQ(panel->label2->x(), 738);

    show(panel, cell, false);
    frames(2);
    EXPECT_FALSE(panel->textInput2->visible());
    EXPECT_FALSE(panel->label2->visible());
    EXPECT_EQ(panel->textInput1->x(), 466);
    EXPECT_EQ(panel->textInput1->width(), 250);
    EXPECT_EQ(panel->textInput1->text(), "3");
    EXPECT_EQ(*panel->label1->text(), "V");
    EXPECT_EQ(panel->label1->x(), 726);

    // The same apparatus again keeps the stepper where it was; another loads it
    // with its option in use first.
    panel->stepper->prev();
    tweens(400);
    EXPECT_EQ(*panel->stepper->itemZvLabel->text(), "6V");
    EXPECT_EQ(values(cell->deassignData()), "6") << "a choice applies at once";
    EXPECT_EQ(changes(), 1u);
    open(cell);
    EXPECT_EQ(*panel->stepper->itemZvLabel->text(), "6V");
    open(lamp);
    open(cell);
    EXPECT_EQ(*panel->stepper->itemZvLabel->text(), "6V");
    // The index is the option's place in the list, not in the stepper: "6V" is shown first after
    // loading but is still number 1.
    EXPECT_EQ(panel->stepper->itemZvLabel->inArrayIndex, 1u);
}

// The lamp starts with 0.75 and 2.5. When the first value becomes 2.5, the label holds 2.5 twice
// for a moment; replacing the last one gives "2.5W,3V", while replacing the first would spoil the
// watts.
TEST_F(PropertySetTest, OkRewritesTheOptionInUse) {
    struct Case {
        const char* first;
        const char* second;
        const char* label;
        const char* values;
    } cases[] = {
        {"1", "3", "1W,3V", "1,3"},
        {"2.5", "3", "2.5W,3V", "2.5,3"}, // the second value is sought at its last occurrence
        {".5", "5.", "0.5W,5V", "0.5,5"},
    };
    for (const auto& c : cases) {
        EquipmentShellPtr lamp = add(LAMP, 800, 700);
        open(lamp);
        openEditor();
        EXPECT_EQ(panel->propertyOverlay->x(), PropertySet::EDITOR_PAGE_X);
        // Opening the editor records the field texts in the shell's own state, from which a later
        // showing restores them.
        EXPECT_EQ(lamp->panelState().textInput1Text, "0.75");
        panel->textInput1->setText(c.first);
        panel->textInput2->setText(c.second);
        notified.clear();
        tapOn(panel->okBtn);
        // Checked before the tweens run: OK applies the values at once and does not wait for the
        // page to slide back.
        EXPECT_EQ(*panel->stepper->itemZvLabel->text(), c.label);
        // The new lamp has its first option in use, so that entry of the list is the one
        // rewritten, label and data together.
        const Value option = lamp->numerical().asArray()->get(0);
        EXPECT_EQ(option.get("label").toString(), c.label);
        EXPECT_EQ(values(option.get("data")), c.values);
        EXPECT_EQ(values(lamp->deassignData()), c.values);
        EXPECT_EQ(panel->textInput1->text() + "," + panel->textInput2->text(), c.values)
            << "the fields show them";
        EXPECT_EQ(changes(), 1u) << c.label;
        tweens(600);
        EXPECT_EQ(panel->propertyOverlay->x(), 0);
    }

    // One value: OK gives a one-element list.
    EquipmentShellPtr cell = add(CELL, 300, 700);
    open(cell);
    openEditor();
    panel->textInput1->setText("12");
    tapOn(panel->okBtn);
    EXPECT_EQ(values(cell->deassignData()), "12");
    EXPECT_EQ(cell->numerical().asArray()->get(0).get("label").toString(), "12V");
}

// Of the eight characters typed, the second point and the "x" are dropped, "3" and "4" fill the
// text to five characters, and "5" no longer fits, which leaves "1.234".
TEST_F(PropertySetTest, TypingKeepsToDigitsOnePointAndFiveCharacters) {
    EquipmentShellPtr lamp = add(LAMP, 800, 700);
    open(lamp);
    openEditor();
    // The field opens with the lamp's 0.75, which would use up four of the five characters.
    panel->textInput1->setText("");
    frames(2);
    panel->textInput1->setFocus();
    frames(1);
    // Each character as the runtime's text input hands it to the focused native field.
    auto& editor = dynamic_cast<ui::controls::text::TextFieldTextEditor&>(*panel->textInput1->textEditor());
    for (const char* c : {"1", ".", "2", ".", "x", "3", "4", "5"}) {
        editor.textField()->typeText(c);
        frames(1);
    }
    EXPECT_EQ(panel->textInput1->text(), "1.234");

    // Cancel goes back to the first page and leaves the typed text.
    tapOn(panel->cancelBtn);
    tweens(600);
    EXPECT_EQ(panel->propertyOverlay->x(), 0);
    EXPECT_EQ(panel->textInput1->text(), "1.234");
    // Cancel also records the first page in the shell, so the panel does not come back on the
    // editor for this lamp.
    EXPECT_EQ(lamp->panelState().propertyOverlayX, 0);
}

TEST_F(PropertySetTest, RepairAndDelete) {
    EquipmentShellPtr lamp = add(LAMP, 800, 700);
    // The damage is set before the panel is shown, since the repair button is expected as soon as
    // it opens.
    dynamic_cast<BASEElectricity&>(*lamp->component()).isDamage = true;
    open(lamp);
    EXPECT_TRUE(panel->repairBtn->visible());
    notified.clear();
    tapOn(panel->repairBtn);
    EXPECT_FALSE(lamp->isDamage());
    EXPECT_FALSE(panel->repairBtn->visible());
    // A change like any other of the panel's: the history takes it as a step.
    ASSERT_EQ(names(), std::vector<std::string>{"EQUIPMENT_PROPERTY_CHANGE"});
    EXPECT_EQ(notified[0].body.asNative<EquipmentShell>(), lamp);

    notified.clear();
    tapOn(panel->delBtn);
    ASSERT_EQ(names(), std::vector<std::string>{"DEL_ONE_EQUIPMENT"});
    EXPECT_EQ(notified[0].body.asNative<EquipmentShell>(), lamp);
    // Announcing the deletion also closes the panel and makes it let go of the shell, so no later
    // touch on it can concern the deleted lamp.
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_TRUE(panel->currentEquipmentShell().isNull());
}

TEST_F(PropertySetTest, ATouchOutsideClosesItAndItReopensOnThePageLeft) {
    EquipmentShellPtr lamp = add(LAMP, 800, 700);
    open(lamp);
    openEditor();
    const auto b = panel->bg->getBounds(driver->stage().get());
    // Only 20 below the top edge of the background, so the touch lands on the panel itself.
    tap(b.x + b.width / 2, b.y + 20);
    EXPECT_NE(panel->parent(), nullptr) << "a touch on the panel leaves it open";
    tap(100, 1400);
    EXPECT_EQ(panel->parent(), nullptr);
    open(lamp);
    // The touch outside did not go through Cancel, so the editor page is still the one remembered.
    EXPECT_EQ(panel->propertyOverlay->x(), PropertySet::EDITOR_PAGE_X);
    EXPECT_EQ(panel->textInput1->text(), "0.75") << "the texts recorded when the editor opened";
}

TEST_F(PropertySetTest, BelowAnApparatusNearTheTopItIsMirrored) {
    EquipmentShellPtr high = add(LAMP, 800, 60);
    open(high);
    const double h = panel->bgH();
    // A scale of -1 turns the picture upwards from its origin, to -h..0; setting y to h brings it
    // back over 0..h.
    EXPECT_EQ(panel->bg->scaleY(), -1);
    EXPECT_EQ(panel->bg->y(), h);
    EXPECT_EQ(panel->stepper->y(), 70);
    EXPECT_EQ(panel->delBtn->y(), h - 90);
    EXPECT_EQ(panel->textInput1->y(), 80);

    // The same panel is used again, so the mirrored layout has to be undone in full and not just
    // left unset.
    EquipmentShellPtr low = add(LAMP, 800, 900);
    open(low);
    EXPECT_EQ(panel->bg->scaleY(), 1);
    EXPECT_EQ(panel->stepper->y(), 98) << "high enough for the dots below the value";
    EXPECT_EQ(panel->delBtn->y(), 50);
    EXPECT_EQ(panel->textInput1->y(), 130);
}

TEST_F(PropertySetTest, AShellRebuiltAwayLeavesAPanelWithoutApparatus) {
    EquipmentShellPtr lamp = add(LAMP, 800, 700);
    open(lamp);
    // Rebuilding the bench from its own data puts new shells in place of the old ones. The test
    // still holds the old lamp here, so the panel must not take a living object for one that is on
    // the bench.
    body->updateEquipmentContainer(Value(body->getEquipmentShellDataArray()));
    EXPECT_TRUE(panel->currentEquipmentShell().isNull());
    notified.clear();
    // Both ways to a change are tried, a step of the stepper and OK in the editor.
    panel->stepper->prev();
    tweens(400);
    openEditor();
    tapOn(panel->okBtn);
    EXPECT_TRUE(names().empty()) << "no change reaches a gone apparatus";
}

} // namespace
} // namespace labtest
